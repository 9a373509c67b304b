/*
 * Turns string ids into text for the command table, the prompts and the ribbon. A lookup passes
 * the built-in German table along as the fallback, and KaVemoPluginMessage then fills the numbered
 * marks in the text it gets. KaVemoPluginStartLanguage has to run before a lookup whose text
 * should come from a language module; plug-in start therefore calls it ahead of registering the
 * commands. Texts are looked up anew on each call and returned by value, so a caller may keep or
 * change its copy.
 */
#include "cadplugin/KaVemoPluginStrings.h"

#include "langres/CResourceDll.h"
#include "langres/KaLanguageModule.h"
#include "langres/KaModuleFile.h"
#include "langres/KaStringTable.h"

namespace {

// The language modules share the main program's name: "KaVemo_<language>.so", beside the plug-in file.
constexpr const wchar_t* kLanguageModuleName = L"KaVemo.arx";

// The rows are keyed by id but not sorted by it: 9076, for instance, stands between 9023 and 9024.
// Line breaks and marks such as %1 are part of a text, and a translation has to keep the marks for
// the inserts to appear. kStrRefusedOneOfPoints has %2 but no %1, so it can take the same insert
// list as kStrRefusedPoints; the count is then just not shown.
constexpr KaStringEntry kStrings[] = {
    {kStrCmdExportCooToAcad, "KavHoleCoo"},
    {kStrCmdGetPoint, "KavSelPunkt"},
    {kStrCmdHelp, "KavHilfe"},
    {kStrCmdStart, "KavStarte"},
    {kStrPromptSelectPoint, "Selektiere Punkt: "},
    {kStrReflHeightBox, "Refl. Höhe\nReflektorhöhe des Theodoliten"},
    {kStrCmdSetPointNbr, "KavPunktNummerEIN"},
    {kStrCmdTest2, "KavemoTest2"},
    {kStrCmdSetUcs, "KavSetzeBKS"},
    {kStrCmdStamp, "KavStempel"},
    {kStrPromptMeasurement1, "Messung 1:"},
    {kStrPromptMeasurement2, "Messung 2:"},
    {kStrCmdDrawDoor, "KavTüre"},
    {kStrCmdDrawWindow, "KavFenster"},
    {kStrNoWall, "Fehler: Kann keine Wand finden!"},
    {kStrTwoWalls, "Fehler: Auf 2 verschiedene Wände gemessen!\n"},
    {kStrOpeningPastWallEnd,
     "Fehler: Die Öffnung passt nicht auf die Wand: sie reicht über deren Ende (eine Ecke oder eine andere "
     "Öffnung) hinaus!"},
    {kStrKeywordWidth, "Breite"},
    {kStrKeywordBottom, "Unten"},
    {kStrKeywordTop, "Oben"},
    {kStrKeywordCancel, "Abbrechen"},
    {kStrPromptMeasure, "\nMessung: "},
    {kStrPromptWidth, "\nBreite messen"},
    {kStrPromptThreshold, "\nSchwellenhöhe messen"},
    {kStrPromptDoorHeight, "\nTürhöhe messen"},
    {kStrPromptDoor, "\nTüre messen"},
    {kStrPromptWindow, "\nFenster messen"},
    {kStrPromptParapet, "\nBrüstung messen"},
    {kStrPromptWindowHeight, "\nFensterhöhe messen"},
    {kStrCmdDrawRoom, "KavRaum"},
    {kStrPromptWallPoint, "\nMessen: Punkt %1 von Wand %2"},
    {kStrWallsParallel, "\nDie Wände sind parallel!"},
    {kStrPointsNotPlanar,
     "\nDie gemessenen Punkte liegen nicht in einer Ebene.\nEs kann kein Raumpolygon erzeugt werden."},
    {kStrCmdDrawRoomLine, "KavDrawRoomLine"},
    {kStrPromptRoomLines, "\nLinien selektieren, die den Raum beschreiben:"},
    {kStrPromptCooTransfer, "\nKaVemo Coo Punkte übertragen:"},
    {kStrKeywordsCooTransfer, "Alle Selektierte"},
    {kStrCmdStamp2, "KavStempel2"},
    {kStrCmdStamp3, "KavStempel3"},
    {kStrCmdTest1, "KavemoTest1"},
    {kStrCmdExportBlocks, "KavExportBlocks"},
    {kStrMainNotRunning, "\nKaVemo läuft nicht: keine Verbindung zum Hauptprogramm.\n"},
    {kStrMainNoAnswer, "\nKaVemo hat nicht geantwortet.\n"},
    {kStrNoStation, "\nFehler: Kein Standpunkt von KaVemo erhalten!\n"},
    {kStrRefusedPoint,
     "\nFehler: KaVemo hat einen ungültigen Punkt gesendet (Nr. %1: %2); er wird nicht übernommen.\n"},
    {kStrRefusedPoints, "\nFehler: %1 Punkte von KaVemo haben ungültige Koordinaten und werden nicht gezeichnet "
                        "(Nr. %2).\n"},
    {kStrRefusedOneOfPoints,
     "\nFehler: Ein Punkt von KaVemo hat ungültige Koordinaten und wird nicht gezeichnet (Nr. %2).\n"},
    {kStrRefusedPlane, "\nFehler: KaVemo hat eine ungültige Ebene gesendet; das BKS bleibt, wie es ist.\n"},
    {kStrRefusedStation,
     "\nFehler: KaVemo hat einen ungültigen Standpunkt gesendet (%1); er wird nicht übernommen.\n"},
    {kStrRefusedReflHeight,
     "\nFehler: KaVemo hat eine ungültige Reflektorhöhe gesendet (%1); erlaubt sind -10 bis 10 m.\n"},
    {kStrTypedReflHeight, "\nReflektorhöhe \"%1\" nicht übernommen: erlaubt sind -10 bis 10 m.\n"},
    {kStrRibbonCooToCad, "Punkte > Zeichnung\nPasspunkte von KAVemo in die Zeichnung übertragen"},
    {kStrRibbonPickPoint, "Punkte > KaVemo\nIn der Zeichnung gepickte Punkte nach KaVemo übertragen"},
    {kStrRibbonStart, "KaVemo starten\nKaVemo starten oder wieder verbinden"},
    {kStrRibbonPointNbr, "Punktnummer\nPunktnummerformat in der Zeichnung"},
    {kStrRibbonSetUcs, "BKS\nEin BKS wie KaVemo Projektionsebene festlegen."},
    {kStrRibbonStampList, "Punktbeschriftung\nPunktbeschriftung"},
    {kStrRibbonStamp1, "Stempel 1\nStempel messen und einfügen"},
    {kStrRibbonStamp2, "Stempel 2\nStempel messen und einfügen"},
    {kStrRibbonStamp3, "Stempel 3\nStempel messen und einfügen"},
    {kStrRibbonDrawDoor, "Türe\nTüre für Strichzeichnung zeichnen"},
    {kStrRibbonDrawWindow, "Fenster\nFenster für Strichzeichnung zeichnen"},
    {kStrRibbonDrawRoom, "Raum zeichnen\nEinen Raum mit Messungen als Strichzeichnung zeichnen"},
    {kStrRibbonDrawRoom2, "Raum erzeugen\nSelektierte Linien zu einem Raum verbinden"},
    {kStrRibbonBlockTransfer, "Blöcke > KaVemo\nBlöcke nach KaVemo übertragen"},
    {kStrRibbonMeasureAll, "Polare Messung\nMessung [All] auslösen."},
};

} // namespace

std::wstring KaVemoPluginString(std::uint32_t id)
{
    // Not used by name, but it has to be a named local: it then lives until KaLoadString has
    // returned, whereas a temporary would be gone before the lookup.
    const CResourceDll languageModule;
    return KaLoadString(id, KaStringTable(kStrings));
}

// For kStrRefusedPoints with the inserts "3" and "12, 15, 17", the pass for n = 2 fills %2 and the
// pass for n = 1 fills %1, giving "3 Punkte ... (Nr. 12, 15, 17)". A mark without an insert stays
// in the text, an insert without a mark is ignored, and an empty list returns the text unchanged.
std::wstring KaVemoPluginMessage(std::uint32_t id, const std::vector<std::wstring>& inserts)
{
    std::wstring text = KaVemoPluginString(id);
    // From the last insert down, so that "%1" is not taken for the start of "%10".
    for (std::size_t n = inserts.size(); n > 0; --n) {
        // Marks count from 1 and the vector from 0, hence n here and n - 1 for the value.
        const std::wstring mark = L"%" + std::to_wstring(n);
        const std::wstring& value = inserts[n - 1];
        // The search goes on behind the inserted value. Starting again at the same place would not
        // end for a value that contains its own mark, such as "%1" as the first insert. An empty
        // value simply removes the mark.
        for (std::size_t at = text.find(mark); at != std::wstring::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return text;
}

bool KaVemoPluginStartLanguage(const std::wstring& pluginFile)
{
    // The name must be set before InitLanguageModule runs. Folder and file name are joined without
    // adding a separator, so Folder's result has to end with one.
    SetLanguageModuleName(KaModuleFile::Folder(pluginFile) + kLanguageModuleName);
    return InitLanguageModule(nullptr, false) != 0;
}
