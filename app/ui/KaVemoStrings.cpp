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
