#pragma once
// The plug-in's string table: German texts built in, other languages from its language module. Ids as the
// command table, prompts and ribbon use them.

#include <cstdint>
#include <string>
#include <vector>

enum KaVemoPluginStringId : std::uint32_t {
    kStrCmdExportCooToAcad = 9000,  // "KavHoleCoo"
    kStrCmdGetPoint = 9001,         // "KavSelPunkt"
    kStrCmdHelp = 9002,             // "KavHilfe"
    kStrCmdStart = 9003,            // "KavStarte"
    kStrPromptSelectPoint = 9004,   // "Selektiere Punkt: "
    kStrReflHeightBox = 9008,       // label and tooltip of the ribbon's reflector-height box
    kStrCmdSetPointNbr = 9009,      // "KavPunktNummerEIN"
    kStrCmdTest2 = 9010,            // "KavemoTest2"
    kStrCmdSetUcs = 9015,           // "KavSetzeBKS"
    kStrCmdStamp = 9016,            // "KavStempel"
    kStrPromptMeasurement1 = 9017,  // "Messung 1:"
    kStrPromptMeasurement2 = 9018,  // "Messung 2:"
    kStrCmdDrawDoor = 9019,         // "KavTüre"
    kStrCmdDrawWindow = 9020,       // "KavFenster"
    kStrNoWall = 9022,
    kStrTwoWalls = 9023,
    kStrOpeningPastWallEnd = 9076, // a wall found, but the opening does not fit on it
    kStrKeywordWidth = 9024,        // "Breite"
    kStrKeywordBottom = 9025,       // "Unten"
    kStrKeywordTop = 9026,          // "Oben"
    kStrKeywordCancel = 9027,       // "Abbrechen"
    kStrPromptMeasure = 9028,
    kStrPromptWidth = 9029,
    kStrPromptThreshold = 9030,
    kStrPromptDoorHeight = 9031,
    kStrPromptDoor = 9032,
    kStrPromptWindow = 9033,
    kStrPromptParapet = 9034,
    kStrPromptWindowHeight = 9035,
    kStrCmdDrawRoom = 9036,         // "KavRaum"
    kStrPromptWallPoint = 9037,
    kStrWallsParallel = 9038,
    kStrPointsNotPlanar = 9039,
    kStrCmdDrawRoomLine = 9040,     // "KavDrawRoomLine"
    kStrPromptRoomLines = 9041,
    kStrPromptCooTransfer = 9044,   // "\nKaVemo Coo Punkte übertragen:"
    kStrKeywordsCooTransfer = 9045, // "Alle Selektierte"
    kStrCmdStamp2 = 9046,           // "KavStempel2"
    kStrCmdStamp3 = 9047,           // "KavStempel3"
    kStrCmdTest1 = 9049,            // "KavemoTest1"
    kStrCmdExportBlocks = 9050,     // "KavExportBlocks"
    kStrMainNotRunning = 9060,      // a message found no main program
    kStrMainNoAnswer = 9061,        // the main program did not take a message
    kStrNoStation = 9062,           // a station request brought no station
    kStrRefusedPoint = 9063,        // a point from the main program not taken; %1 its number, %2 its coordinates
    kStrRefusedPoints = 9064,       // points of a list not drawn; %1 how many, %2 their numbers
    kStrRefusedOneOfPoints = 9075,  // one point of a list not drawn; %2 its number
    kStrRefusedPlane = 9065,        // a plane from the main program not taken
    kStrRefusedStation = 9066,      // a station from the main program not taken; %1 its coordinates
    kStrRefusedReflHeight = 9067,   // a reflector height from the main program not taken; %1 the value
    kStrTypedReflHeight = 9068,     // a reflector height typed into the ribbon not taken; %1 the text
    // Ribbon items: label, a line break, tooltip.
    kStrRibbonCooToCad = 38000,
    kStrRibbonPickPoint = 38001,
    kStrRibbonStart = 38002,
    kStrRibbonPointNbr = 38003,
    kStrRibbonSetUcs = 38004,
    kStrRibbonStampList = 38005,
    kStrRibbonStamp1 = 38006,
    kStrRibbonStamp2 = 38007,
    kStrRibbonStamp3 = 38008,
    kStrRibbonDrawDoor = 38009,
    kStrRibbonDrawWindow = 38010,
    kStrRibbonDrawRoom = 38011,
    kStrRibbonDrawRoom2 = 38013,
    kStrRibbonBlockTransfer = 38014,
    kStrRibbonMeasureAll = 38015,
};

// The text of a string id: from the plug-in's language module when one is loaded and has it, else the German
// one; empty for an id that neither has.
std::wstring KaVemoPluginString(std::uint32_t id);
// The text of a string id with "%1", "%2", ... replaced by the inserts in turn.
std::wstring KaVemoPluginMessage(std::uint32_t id, const std::vector<std::wstring>& inserts);
// Loads the language module of the chosen language from the folder of pluginFile (the plug-in's full path);
// whether one is in use.
bool KaVemoPluginStartLanguage(const std::wstring& pluginFile);
