#include "drivers/common/DriverStrings.h"

#include "langres/KaLanguageModule.h"

namespace {

constexpr KaStringEntry kStrings[] = {
    {kStrTerminator, "Abschlusszeichen"},
    {kStrCodeId, "Code <Id>"},
    {kStrCodeDistance, "Code <Distanz>"},
    {kStrCodeHorizontalAngle, "Code <horizontaler Winkel>"},
    {kStrCodeVerticalAngle, "Code <vertikaler Winkel>"},
    {kStrCodeReflectorHeight, "Code <Reflektorhöhe>"},
    {kStrInstrumentHeight, "Standpunkthöhe"},
    {kStrCode1, "Code <Code1>"},
    {kStrCode2, "Code <Code2>"},
    {kStrCommandInit, "Befehl Initialisierung"},
    {kStrCommandAck, "Befehl ACK"},
    {kStrCommandLaserOn, "Befehl Laser an"},
    {kStrCommandLaserOff, "Befehl Laser aus"},
    {kStrCommandPosition, "Befehl Positionierung"},
    {kStrCommandPositionRelative, "Befehl relative Positionierung"},
    {kStrCommandMeasureAngles, "Befehl Messung Winkel (REC)"},
    {kStrCommandMeasureDistance, "Befehl Messung Abstand (DIST)"},
    {kStrCommandMeasureAll, "Befehl Messung  (ALL)"},
    {kStrAbsDistanceError, "Absoluter Fehler Streckenmessung [mm]"},
    {kStrRelDistanceError, "Relativer Fehler Streckenmessung [ppm]"},
    {kStrAngleError, "Fehler Winkelmessung [mgon]"},
    {kStrParallelOffset, "Parallelabstand [mm]"},
    {kStrReceivedData, "Empfangene Daten"},
    {kStrSentData, "Gesendete Daten"},
    {kStrDeviceParameters, "Geräteparameter"},
    {kStrCommunication, "Kommunikations Parameter"},
    {kStrEndOfText, "Textende-Zeichen"},
    {kStrEnterNumber, "Bitte geben Sie eine Zahl ein."},
    {kStrEnterTerminator, "Bitte geben Sie das Zeichen ein, das einen Datensatz beendet (\\r für CR, \\n für LF)."},
    {kStrLanguageName, "Deutsch"},
    {kDlgTextProperty, "Eigenschaft:"},
    {kDlgTextValue, "Wert:"},
    {kDlgTextReset, "Rücksetzen"},
    {kDlgTextCancel, "Abbrechen"},
    {kDlgTextOk, "OK"},
};

} // namespace

std::wstring DriverString(uint32_t id)
{
    static const KaStringTable table{std::span<const KaStringEntry>(kStrings)};
    return KaLoadString(id, table, &DriverResourceLibrary());
}

KaResourceLibrary& DriverResourceLibrary()
{
    static KaResourceLibrary library;
    return library;
}
