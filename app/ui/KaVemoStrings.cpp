#include "app/ui/KaVemoStationStrings.h"
#include "app/ui/KaVemoStrings.h"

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

    // Station windows.
    {kStrError, "Fehler"},
    {kStrUnknownErrorFs, "Fehler: Unbekannter Fehler."},
    {kStrUnusableMeasurements, "Fehler: Unbrauchbare Messungen."},
    {kStrComputedFs, "Berechnung erfolgreich."},
    {kStrTooFewFs, "Fehler: Zu wenig Messungen für die Berechnung vorhanden."},
    {kStrComputedOr, "Berechnung erfolgreich."},
    {kStrTooFewOr, "Fehler: Zu wenig Messungen für die Berechnung vorhanden."},
    {kStrUnknownErrorOr, "Fehler: Unbekannter Fehler."},
    {kStrNoOrientationUnknown, "Die Orientierungsunbekannte konnte nicht berechnet werden.\nÜberprüfen Sie ihre Messungen."},
    {kStrDeltaX, "Delta X"},
    {kStrDeltaY, "Delta Y"},
    {kStrDeltaZ, "Delta Z"},
    {kStrNumber, "Nummer"},
    {kStrHorizontalAngle, "Horizontalwinkel"},
    {kStrXCoord, "X Koord"},
    {kStrReflectorHeight, "Reflektorhöhe"},
    {kStrDistance, "Strecke"},
    {kStrVerticalAngle, "Vertikalwinkel"},
    {kStrYCoord, "Y Koord"},
    {kStrZCoord, "Z Koord"},
    {kStrStationNameInvalid, "Der angegebene Standpunktname existiert bereits, oder ist ungültig.\nÄndern Sie den Namen des Standpunkts bevor Sie fortfahren."},
    {kStrLocalSystemExists, "Achtung !\nEs wurde in diesem Projekt bereits ein lokales System definiert.\nDefinition eines neuen lokalen Systems kann zu inkonsistenten Daten führen.\nMöchten Sie fortfahren ?"},
    {kStrNoStationActive, "Es ist kein Standpunkt aktiv. Keine Messung möglich!"},
    {kStrOk, "Ok"},
    {kStrHeight, "Höhe"},
    {kStrName, "Name"},
    {kStrX, "X"},
    {kStrY, "Y"},
    {kStrZ, "Z"},
    {kStrStationsTaken, "%d Standpunkt(e) wurden in die Passpunktliste übernommen."},
    {kStrStationExists, "Es existiert bereits ein Standpunkt mit dem Namen \"%ls\".\nMöchten Sie den neuen Standpunkt übernehmen, oder den alten Standpunkt beibehalten ?\nJa: Neuen Standpunkt übernehmen\nNein: Keine Änderung"},
    {kStrWizardCaption, "Standpunkt-Assistent"},
    {kStrInvalidHeight, "Ungültige Höhenangabe."},
    {kStrHeightUnrealistic, "Warnung !\nEine Instrumentenhöhe von unter 1 m ist unrealistisch."},
    {kStrCannotCompute, "Mit den gegebenen Messwerten kann die Berechnung nicht durchgeführt werden."},
    {kStrCompute, "Berechnen"},
    {kStrCancel, "Abbrechen"},
    {DialogTextId(kDlgPageStation, 1000), "Lokales Koordinatensystem...."},
    {DialogTextId(kDlgPageStation, 1205), "Freie Stationierung..."},
    {DialogTextId(kDlgPageStation, 1206), "Als aktuellen Standpunkt wählen ..."},
    {DialogTextId(kDlgPageStation, 1207), "Als Passpunkt(e) übernehmen"},
    {DialogTextId(kDlgFreeStationing, 0), "Freie Stationierung"},
    {DialogTextId(kDlgFreeStationing, 1007), "2D"},
    {DialogTextId(kDlgFreeStationing, 1062), "Standpunktname:"},
    {DialogTextId(kDlgFreeStationing, 1075), "Reflektorhöhe:"},
    {DialogTextId(kDlgFreeStationing, 1063), "Instrumentenhöhe:"},
    {DialogTextId(kDlgFreeStationing, 1066), "Orientierungsunbekannte:"},
    {DialogTextId(kDlgFreeStationing, 1064), "Maßstab:"},
    {DialogTextId(kDlgOrientation, 0), "Standpunktorientierung"},
    {DialogTextId(kDlgOrientation, 1179), "Instrumentenhöhe:"},
    {DialogTextId(kDlgOrientation, 1067), "Orientierungsunbekannte:"},
    {DialogTextId(kDlgOrientation, 1068), "Standardabweichung:"},
    {DialogTextId(kDlgForwardIntersection, 0), "KaVemo - Vorwärtsschnitt"},
    {DialogTextId(kDlgForwardIntersection, 1118), "Messungen Standpunkt &1:"},
    {DialogTextId(kDlgForwardIntersection, 1119), "Messungen Standpunkt &2:"},
    {DialogTextId(kDlgWizDefine, 0), "Eingabe des Standpunktes"},
    {DialogTextId(kDlgWizDefine, 1062), "Name:"},
    {DialogTextId(kDlgWizDefine, 1058), "Instrumentenhöhe:"},
    {DialogTextId(kDlgWizDefine, 1008), "Standpunkt nach Beendigung des Dialoges &aktivieren ."},
    {DialogTextId(kDlgWizLocalSys, 0), "Lokales Koordinatensystem festlegen"},
    {DialogTextId(kDlgWizLocalSys, 1098), "Anfangspunkt und Orientierung der x-Achse &frei wählen"},
    {DialogTextId(kDlgWizLocalSys, 1104), "Anfangspunkt der X-Achse = &Standpunkt"},
    {DialogTextId(kDlgWizLocalSys, 1236), "Nach der Messung der Ausrichtung des Koordinatensystemes einen Höhenanschlusspunkt messen."},
    {DialogTextId(kDlgWizLocalSys, 1156), "Höhe des Punktes:"},
    {DialogTextId(kDlgWizXAxis, 0), "Eigenschaftenseite"},
    {DialogTextId(kDlgWizXAxis, 1011), "Dialog nach der Messung automatisch schließen."},
    {DialogTextId(kDlgWizXAxis, 1238), "Messung der Richtung:"},
    {DialogTextId(kDlgWizXAxis, 1237), "Messung des Höhenanschlusses:"},
    {DialogTextId(kDlgWizXAxisFree, 0), "Freie Festlegung der x-Achse"},
    {DialogTextId(kDlgWizXAxisFree, 1185), "Reflektorhöhe:"},
    {DialogTextId(kDlgWizXAxisFree, 1025), "Ausgangspunkt nach der Orientierung der lokalen x-Achse als Ursprung des lokalen Koordinatensystems übernehmen."},
    {DialogTextId(kDlgWizXAxisFree, 1026), "Verschiebung im Ursprung:"},
    {DialogTextId(kDlgWizXAxisFree, 1238), "Messung des Ausgangspunktes:"},
    {DialogTextId(kDlgWizXAxisFree, 1237), "Messung der Ausrichtung:"},
    {DialogTextId(kDlgWizXAxisFree, 1239), "Messung des Höhenanschlusses:"},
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
