#include "drivers/common/DriverStrings.h"

#include <algorithm>
#include <iterator>

namespace {

struct Entry {
    uint32_t id;
    const wchar_t* text;
};

constexpr Entry kStrings[] = {
    {kStrTerminator, L"Terminator"},
    {kStrCodeId, L"Code <Id>"},
    {kStrCodeDistance, L"Code <Distanz>"},
    {kStrCodeHorizontalAngle, L"Code <horizontaler Winkel>"},
    {kStrCodeVerticalAngle, L"Code <vertikaler Winkel>"},
    {kStrCodeReflectorHeight, L"Code <Reflektorhöhe>"},
    {kStrInstrumentHeight, L"Standpunkthöhe"},
    {kStrCode1, L"Code <Code1>"},
    {kStrCode2, L"Code <Code2>"},
    {kStrCommandInit, L"Befehl Initialisierung"},
    {kStrCommandAck, L"Befehl ACK"},
    {kStrCommandLaserOn, L"Befehl Laser an"},
    {kStrCommandLaserOff, L"Befehl Laser aus"},
    {kStrCommandPosition, L"Befehl Positionierung"},
    {kStrCommandPositionRelative, L"Befehl relative Positionierung"},
    {kStrCommandMeasureAngles, L"Befehl Messung Winkel (REC)"},
    {kStrCommandMeasureDistance, L"Befehl Messung Abstand (DIST)"},
    {kStrCommandMeasureAll, L"Befehl Messung  (ALL)"},
    {kStrAbsDistanceError, L"Absoluter Fehler Streckenmessung [mm]"},
    {kStrRelDistanceError, L"Relativer Fehler Streckenmessung [ppm]"},
    {kStrAngleError, L"Fehler Winkelmessung [mgon]"},
    {kStrParallelOffset, L"Parallelabstand [mm]"},
    {kStrReceivedData, L"Empfangene Daten"},
    {kStrSentData, L"Gesendete Daten"},
    {kStrDeviceParameters, L"Geräteparameter"},
    {kStrCommunication, L"Kommunikations Parameter"},
    {kStrEndOfText, L"End Of Text"},
};

} // namespace

std::wstring DriverString(uint32_t id)
{
    const auto it = std::find_if(std::begin(kStrings), std::end(kStrings), [id](const Entry& e) { return e.id == id; });
    return it != std::end(kStrings) ? it->text : L"";
}
