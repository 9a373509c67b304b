// English texts of the instrument drivers' settings dialog.
#include "drivers/common/DriverStrings.h"
#include "langres/KaStringTable.h"

#include <iterator>

extern const KaStringEntry kLanguageStrings[] = {
    {kStrTerminator, "Terminator"},
    {kStrCodeId, "Code <Id>"},
    {kStrCodeDistance, "Code <distance>"},
    {kStrCodeHorizontalAngle, "Code <horizontal angle>"},
    {kStrCodeVerticalAngle, "Code <vertical angle>"},
    {kStrCodeReflectorHeight, "Code <reflector height>"},
    {kStrInstrumentHeight, "Instrument height"},
    {kStrCode1, "Code <Code1>"},
    {kStrCode2, "Code <Code2>"},
    {kStrCommandInit, "Command initialisation"},
    {kStrCommandAck, "Command ACK"},
    {kStrCommandLaserOn, "Command laser on"},
    {kStrCommandLaserOff, "Command laser off"},
    {kStrCommandPosition, "Command positioning"},
    {kStrCommandPositionRelative, "Command relative positioning"},
    {kStrCommandMeasureAngles, "Command measure angles (REC)"},
    {kStrCommandMeasureDistance, "Command measure distance (DIST)"},
    {kStrCommandMeasureAll, "Command measure  (ALL)"},
    {kStrAbsDistanceError, "Absolute error of distance measurement [mm]"},
    {kStrRelDistanceError, "Relative error of distance measurement [ppm]"},
    {kStrAngleError, "Error of angle measurement [mgon]"},
    {kStrParallelOffset, "Parallel offset [mm]"},
    {kStrReceivedData, "Received data"},
    {kStrSentData, "Sent data"},
    {kStrDeviceParameters, "Device parameters"},
    {kStrCommunication, "Communication parameters"},
    {kStrEndOfText, "End Of Text"},
    {kStrEnterNumber, "Please enter a number."},
    {kStrEnterTerminator, "Please enter the character that ends a record (\\r for CR, \\n for LF)."},
    {kStrTitle, KASO_DRIVER_TITLE},
    {kStrLanguageName, "English"},
    {kDlgTextProperty, "Property:"},
    {kDlgTextValue, "Value:"},
    {kDlgTextReset, "Reset"},
    {kDlgTextCancel, "Cancel"},
    {kDlgTextOk, "OK"},
};
extern const std::size_t kLanguageStringCount = std::size(kLanguageStrings);
