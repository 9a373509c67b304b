#include "app/ui/KaVemoStrings.h"
#include "app/ui/KaVemoPageStrings.h"

#include "langres/KaLanguageModule.h"
#include "langres/KaStringTable.h"

#include <iterator>

namespace {

constexpr KaStringEntry kGerman[] = {
    {kStrExitQuestion, "KaVemo wirklich beenden?"},
    {kStrClose, "Schließen"},
    {kStrCaption, "KASOPLANUM KaVemo - Tachymeter Modul"},
    {kStrProjectNotLoaded, "Projektdatei konnte nicht geladen werden."},
    {kStrProjectFilter, "KaVemo Projektdatei  (*.vpx)|*.vpx|All Files (*.*)|*.*||"},
    {kStrLaser, "Laser"},
    {kStrMinimize, "Minimieren"},
    {kStrSaveChanged, "Das Projekt wurde geändert, aber noch nicht gespeichert.\nJetzt speichern ?"},
    {kStrPortNotOpened, "Die Schnittstelle, an die der Theodolit angeschlossen ist, konnte nicht geöffnet werden.\n"
                        "Überprüfen sie in den Einstellungen die Konfiguration der seriellen Schnittstelle."},
    {kStrRemoteControl, "Fernsteuerung"},
    {kStrMeasureAll, "ALL"},
    {kStrMeasureRec, "REC"},
    {kStrMeasureDist, "DIST"},
    {kStrProjectNotSaved, "Das Projekt konnte nicht gespeichert werden.%ls"},
    {kStrProjectLoadProblems, "Das Projekt wurde nicht vollständig gelesen.%ls"},
    {kStrSaveProjectAs, "Projekt speichern unter"},
    {kStrLanguageName, "Deutsch"},

    // Measurement, points, stake-out and planes pages.
    {kStrPageNoStation, "Es ist kein Standpunkt aktiv. Keine Messung möglich!"},
    {kStrPageCannotCompute, "Mit den gegebenen Messwerten kann die Berechnung nicht durchgeführt werden."},
    {kStrPageComputeError, "Bei der Berechnung ist ein Fehler aufgetreten."},
    {kStrPageProjectionTooFar, "Der Abstand des auf die Ebene projizierten Punktes zum gemessenen Punkt\n"
                               "liegt über der eingestellten Schranke.\nAbstand: %1\n"
                               "Möchten Sie den Punkt trotzdem übernehmen?"},
    {kStrPageStationText, "%ls  [X=%.3f  Y=%.3f  Z=%.3f]"},
    {DialogTextId(kDlgPageMeasurement, kCtrlMeasureModeGroup), "Messmodus"},
    {DialogTextId(kDlgPageMeasurement, kCtrlMeasurePolar), "&Polar:"},
    {DialogTextId(kDlgPageMeasurement, kCtrlMeasureReflectorLabel), "&Reflektorhöhe:"},
    {DialogTextId(kDlgPageMeasurement, kCtrlMeasureLongOffsetLabel), "&Längsoffset:"},
    {DialogTextId(kDlgPageMeasurement, kCtrlMeasurePlane), "&Ebenenschnitt:"},
    {DialogTextId(kDlgPageMeasurement, kCtrlMeasurePlane2D), "2D-Messung"},
    {DialogTextId(kDlgPageMeasurement, kCtrlMeasureForward), "&Vorwärtsschnitt"},
    {DialogTextId(kDlgPageMeasurement, kCtrlMeasureProjectionGroup), "Projektionsebene"},
    {DialogTextId(kDlgPageMeasurement, kCtrlMeasureProjection), "&Projektionsebene:"},
    {DialogTextId(kDlgPageMeasurement, kCtrlMeasureProjection2D), "2D-Messung"},
    {DialogTextId(kDlgPageMeasurement, kCtrlMeasureMaxError), "Max. Fehler:"},
    {DialogTextId(kDlgPageMeasurement, kCtrlMeasureShiftGroup), "&Zusätzliche Verschiebung"},
    {DialogTextId(kDlgPageMeasurement, kCtrlMeasureShiftX), "&X"},
    {DialogTextId(kDlgPageMeasurement, kCtrlMeasureShiftY), "&Y"},
    {DialogTextId(kDlgPageMeasurement, kCtrlMeasureShiftZ), "&Z"},
    {DialogTextId(kDlgPageMeasurement, kCtrlMeasureNumberGroup), "Punktnummer und Code"},
    {DialogTextId(kDlgPageMeasurement, kCtrlMeasureManualId), "Punktnummer &manuell eingeben:"},
    {DialogTextId(kDlgPageMeasurement, kCtrlMeasureCodeLabel), "&Code:"},
    {DialogTextId(kDlgPageMeasurement, kCtrlMeasureStationLabel), "Aktueller Standpunkt:"},

    {DialogTextId(kDlgPageStakeOut, kCtrlStakeComputedGroup), "Berechnete Werte"},
    {DialogTextId(kDlgPageStakeOut, kCtrlStakeGivenGroup), "Vorgegebene Werte"},
    {DialogTextId(kDlgPageStakeOut, kCtrlStakeHz), "Horizontalwinkel:"},
    {DialogTextId(kDlgPageStakeOut, kCtrlStakeV), "Vertikalwinkel:"},
    {DialogTextId(kDlgPageStakeOut, kCtrlStakeDistance), "Abstand:"},
    {DialogTextId(kDlgPageStakeOut, kCtrlStakeDx), "dx:"},
    {DialogTextId(kDlgPageStakeOut, kCtrlStakeDy), "dy:"},
    {DialogTextId(kDlgPageStakeOut, kCtrlStakeDz), "dz:"},
    {DialogTextId(kDlgPageStakeOut, kCtrlStakeReflector), "Reflektorhöhe:"},
    {DialogTextId(kDlgPageStakeOut, kCtrlStakeLongOffset), "Längsoffset:"},
    {DialogTextId(kDlgPageStakeOut, kCtrlViewLabel), "Ansicht:"},
    {DialogTextId(kDlgPageStakeOut, kCtrlViewList), "&Liste"},
    {DialogTextId(kDlgPageStakeOut, kCtrlViewGraphic), "&Grafik"},
    {DialogTextId(kDlgPageStakeOut, kCtrlStakeTakePoints), "Selektierte Passpunkte übernehmen"},
    {DialogTextId(kDlgPagePoints, kCtrlViewLabel), "Ansicht:"},
    {DialogTextId(kDlgPagePoints, kCtrlViewList), "&Liste"},
    {DialogTextId(kDlgPagePoints, kCtrlViewGraphic), "&Grafik"},
    {DialogTextId(kDlgPagePoints, kCtrlPointsOptions), "Optionen..."},
    {DialogTextId(kDlgPagePoints, kCmdPointsClear), "Liste löschen"},
    {DialogTextId(kDlgPagePoints, kCmdPointsImport), "Punkte importieren..."},
    {DialogTextId(kDlgPagePoints, kCmdPointsSaveAs), "Punkte speichern unter..."},
    {DialogTextId(kDlgPagePoints, kCmdPointsPosition), "Theodolit auf Punkt positionieren"},
    {DialogTextId(kDlgPagePoints, kCmdPointsTakeAsStation), "Als Standpunkt übernehmen..."},
    {DialogTextId(kDlgPageStation, kCtrlCaption), "Standpunkte"},
    {DialogTextId(kDlgPageMeasurement, kCtrlCaption), "Messung"},
    {DialogTextId(kDlgPageProject, kCtrlCaption), "Projekt"},
    {DialogTextId(kDlgPagePlanes, kCtrlCaption), "Ebenen"},
    {DialogTextId(kDlgPagePoints, kCtrlCaption), "Passpunkte"},
    {DialogTextId(kDlgPageStakeOut, kCtrlCaption), "Absteckung"},
    {DialogTextId(kDlgPageSettings, kCtrlCaption), "Einstellungen"},
    {DialogTextId(kDlgPageInfo, kCtrlCaption), "Info und Status"},
    {DialogTextId(kDlgPageOffline, kCtrlCaption), "Offline"},
    {DialogTextId(kDlgRemoteControl, kCtrlCaption), "Fernsteuerung"},
    {DialogTextId(kDlgRemoteControl, kCtrlRemoteHelpText),
     "Obiges Feld zeigt die Theodolit- geschwindigkeit an\nSteuerung mit CTRL und Cursortasten, und/oder mit der "
     "Maus.\nKlick in kleines unteres Feld bewirkt Powersearch."},
    {DialogTextId(kDlgInstrumentMessage, kCtrlCaption), "Theodolit Fehler- und Statusmeldungen"},

    // Offline page, serial setup, test dialog, settings, project and info pages, manual measurement and
    // control-point selection.
    {kStrLogFilter, "KaVemo Logdatei  (*.csv)|*.csv|All Files (*.*)|*.*||"},
    {kStrColumnError, "Fehler"},
    {kStrDriverNotLoaded, "Diese Treiber-DLL ist fehlerhaft und konnte deshalb nicht geladen werden."},
    {kStrDriverFilter, "Theodoliten-Treiber (*.vdx)|*.vdx|All Files (*.*)|*.*||"},
    {kStrColumnHz, "Hor.Winkel"},
    {kStrColumnV, "Ver.Winkel"},
    {kStrColumnCode1, "Code1"},
    {kStrColumnCode2, "Code2"},
    {kStrColumnDistance, "Strecke"},
    {kStrColumnId, "Id"},
    {kStrColumnReflHeight, "Refl.Höhe"},
    {kStrColumnStationHeight, "Stdpkt.Höhe"},
    {kStrInitFailed, "Der Theodolit konnte nicht initialisiert werden."},
    {kStrPortPermission, "Die Schnittstelle %ls darf von diesem Benutzer nicht geöffnet werden.\n"
                         "Dazu muss er Mitglied der Gruppe \"%ls\" sein (zum Beispiel mit \"sudo adduser $USER %ls\") "
                         "und sich danach neu anmelden."},
    {kStrMenuManualMeasurement, "Messung von Hand eingeben..."},
    {kStrMenuSelectControlPoints, "Passpunkte wählen..."},

    {DialogTextId(kDlgPageOffline, 1118), "Von wo sollen die Daten für die Offline-Bearbeitung geladen werden ?"},
    {DialogTextId(kDlgPageOffline, 1097), "Datei"},
    {DialogTextId(kDlgPageOffline, 1105), "Theodolit"},
    {DialogTextId(kDlgPageOffline, 1113), "Daten einlesen"},
    {DialogTextId(kDlgPageOffline, 1005), "Optionen..."},
    {DialogTextId(kDlgPageOffline, 32773), "Liste löschen"},
    {DialogTextId(kDlgPageOffline, 32776), "Einstellungen..."},

    {DialogTextId(kDlgSerialSetup, kCtrlCaption), "Schnittstellenkonfiguration"},
    {DialogTextId(kDlgSerialSetup, 1042), "&Anschluß:"},
    {DialogTextId(kDlgSerialSetup, 1039), "&Geschwindigkeit:"},
    {DialogTextId(kDlgSerialSetup, 1033), "&Datenbits:"},
    {DialogTextId(kDlgSerialSetup, 1041), "&Parität:"},
    {DialogTextId(kDlgSerialSetup, 1028), "&Stopbits:"},
    {DialogTextId(kDlgSerialSetup, 1040), "&Handshake:"},

    {DialogTextId(kDlgVemoTest, kCtrlCaption), "Theodoliten Test"},
    {DialogTextId(kDlgVemoTest, 1), "Schließen"},
    {DialogTextId(kDlgVemoTest, 1088), "Interpretierte Daten:"},
    {DialogTextId(kDlgVemoTest, 1256), "Terminal:"},
    {DialogTextId(kDlgVemoTest, 1016), "REC"},
    {DialogTextId(kDlgVemoTest, 1053), "DIST"},
    {DialogTextId(kDlgVemoTest, 1127), "ALL"},
    {DialogTextId(kDlgVemoTest, 1211), "Speichern..."},
    {DialogTextId(kDlgVemoTest, 1001), "Löschen"},
    {DialogTextId(kDlgVemoTest, 1021), "Laser"},
    {DialogTextId(kDlgVemoTest, 1003), "Reset!"},

    {DialogTextId(kDlgPageSettings, 1136), "Theodolit"},
    {DialogTextId(kDlgPageSettings, 1129), "&Treiber..."},
    {DialogTextId(kDlgPageSettings, 1051), "&Anschluss..."},
    {DialogTextId(kDlgPageSettings, 1061), "&Konfiguration..."},
    {DialogTextId(kDlgPageSettings, 1006), "T&esten..."},
    {DialogTextId(kDlgPageSettings, 1003), "Reset"},
    {DialogTextId(kDlgPageSettings, 1125), "Treiberinformation:"},
    {DialogTextId(kDlgPageSettings, 1189), "Sonstiges"},
    {DialogTextId(kDlgPageSettings, 1010), "&Zuletzt bearbeitetes Projekt beim Programmstart automatisch laden"},
    {DialogTextId(kDlgPageSettings, 1009), "Fenster immer im &Vordergrund"},
    {DialogTextId(kDlgPageSettings, 1167), "Logdatei schreiben"},
    {DialogTextId(kDlgPageSettings, 1168), "..."},

    {DialogTextId(kDlgPageProject, 1133), "Name der Projektdatei:"},
    {DialogTextId(kDlgPageProject, 1210), "Projekt öffnen..."},
    {DialogTextId(kDlgPageProject, 1000), "Neues Projekt"},
    {DialogTextId(kDlgPageProject, 1211), "Projekt speichern"},
    {DialogTextId(kDlgPageProject, 1212), "Projekt speichern unter..."},
    {DialogTextId(kDlgPageProject, 1169), "Aktuelles Projekt periodisch sichern:"},
    {DialogTextId(kDlgPageProject, 1170), "Sicherungsintervall"},
    {DialogTextId(kDlgPageProject, kCtrlProjectInfoGroup), "Projekt Information"},
    {DialogTextId(kDlgPageProject, 1248), "Standpunkte:"},
    {DialogTextId(kDlgPageProject, 1250), "Passpunkte:"},
    {DialogTextId(kDlgPageProject, 1252), "Ebenen:"},
    {DialogTextId(kDlgPageProject, 1010), "&Zuletzt bearbeitetes Projekt beim Programmstart automatisch laden"},
    {DialogTextId(kDlgPageProject, 32777), "Neu"},
    {DialogTextId(kDlgPageProject, 32771), "Prokjekt öffnen..."},
    {DialogTextId(kDlgPageProject, 32778), "Projekt speichern"},
    {DialogTextId(kDlgPageProject, 32779), "Projekt speichern unter..."},

    {DialogTextId(kDlgPageInfo, kCtrlInfoTitle), "KASOPLANUM KaVemo Version 2.011 (9.050) Linux 64 Bit"},
    {DialogTextId(kDlgPageInfo, kCtrlInfoMaker), "Dravenko Vermessungssysteme\nTachymeter-Modul für das Bauaufmaß"},
    {DialogTextId(kDlgPageInfo, kCtrlInfoGrey), "Alle Rechte vorbehalten."},
    {DialogTextId(kDlgPageInfo, kCtrlInfoWebLabel), "Website:"},
    {DialogTextId(kDlgPageInfo, kCtrlInfoWebAddress), "https://www.dravenko.de"},
    {DialogTextId(kDlgPageInfo, kCtrlInfoMailLabel), "Email:"},
    {DialogTextId(kDlgPageInfo, kCtrlInfoMailAddress), "info@dravenko.de"},

    {DialogTextId(kDlgVemoFake, kCtrlCaption), "VemoFake"},
    {DialogTextId(kDlgVemoFake, 1018), "Id"},
    {DialogTextId(kDlgVemoFake, 1019), "Horizontal"},
    {DialogTextId(kDlgVemoFake, 1029), "Vertikal"},
    {DialogTextId(kDlgVemoFake, 1152), "Distanz"},
    {DialogTextId(kDlgVemoFake, 1013), "Code 1"},
    {DialogTextId(kDlgVemoFake, 1014), "Code 2"},
    {DialogTextId(kDlgVemoFake, 1026), "Refl.Höhe"},
    {DialogTextId(kDlgVemoFake, 1027), "Sdtpkt.Höhe"},
    {DialogTextId(kDlgVemoFake, 1004), "Inject!"},

    {DialogTextId(kDlgSelCoo, kCtrlCaption), "Passpunkte wählen"},
};

} // namespace

const KaStringTable& KaVemoBuiltInStrings()
{
    static const KaStringTable table{std::span<const KaStringEntry>(kGerman)};
    return table;
}

std::wstring KaVemoString(std::uint32_t id)
{
    return KaLoadString(id, KaVemoBuiltInStrings());
}
