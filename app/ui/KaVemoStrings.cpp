/*
 * Holds the German texts and looks up ids with them as the fallback. Callers go through
 * KaVemoString, which passes the built-in table along with the id.
 */
#include "app/ui/KaVemoStrings.h"

#include "langres/KaLanguageModule.h"
#include "langres/KaStringTable.h"

#include <iterator>

namespace {

// Plain string ids stay below 1000000 and dialog ids start above it, so the two kinds share one
// table without clashing: the caption of template 23 has id 23000000, the help text of template 52
// has 52065535. A "%ls" is filled in by the caller and has to survive any rewording. In the file
// filter, "|" separates labels from patterns and "||" ends the list.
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
    // Built on the first call and kept until the program ends. The span refers to kGerman, whose
    // static storage outlives every use of the table.
    static const KaStringTable table{std::span<const KaStringEntry>(kGerman)};
    return table;
}

std::wstring KaVemoString(std::uint32_t id)
{
    return KaLoadString(id, KaVemoBuiltInStrings());
}
