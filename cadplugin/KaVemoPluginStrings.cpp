#include "cadplugin/KaVemoPluginStrings.h"

#include "langres/CResourceDll.h"
#include "langres/KaLanguageModule.h"
#include "langres/KaModuleFile.h"
#include "langres/KaStringTable.h"

namespace {

// The language modules share the main program's name: "KaVemo_<language>.so", beside the plug-in file.
constexpr const wchar_t* kLanguageModuleName = L"KaVemo.arx";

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
    const CResourceDll languageModule;
    return KaLoadString(id, KaStringTable(kStrings));
}

bool KaVemoPluginStartLanguage(const std::wstring& pluginFile)
{
    SetLanguageModuleName(KaModuleFile::Folder(pluginFile) + kLanguageModuleName);
    return InitLanguageModule(nullptr, false) != 0;
}
