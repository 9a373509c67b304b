#pragma once
// The main program's texts by string id: the German texts are built in, a language module may hold others.
// Texts of dialog windows have the id DialogTextId(template, control); control 0 is the window's caption.

#include <cstdint>
#include <string>

class KaStringTable;

enum KaVemoStringId : std::uint32_t {
    kStrExitQuestion = 53,      // "KaVemo wirklich beenden?"
    kStrClose = 63,             // "Schließen"
    kStrCaption = 66,           // the main window's caption
    kStrProjectNotLoaded = 71,
    kStrProjectFilter = 73,     // file dialog filter of project files
    kStrLaser = 88,
    kStrMinimize = 90,
    kStrSaveChanged = 95,
    kStrPortNotOpened = 112,
    kStrRemoteControl = 115,
    kStrMeasureAll = 120,
    kStrMeasureRec = 121,
    kStrMeasureDist = 122,

    // Texts of this program's own, beyond the numbers above.
    kStrProjectNotSaved = 60001,     // "%ls": what went wrong, each on a line of its own
    kStrSaveProjectAs = 60002,       // caption of the file dialog that asks for a project's name
    kStrProjectLoadProblems = 60003, // "%ls": what could not be read, each on a line of its own
    kStrLanguageName = 61000,     // the name of the language, "Deutsch" for the built-in texts
};

// Dialog templates of the main program.
enum KaVemoDialogId : std::uint32_t {
    kDlgPageStation = 23,       // "Standpunkte"
    kDlgPageMeasurement = 28,   // "Messung"
    kDlgRemoteControl = 52,     // "Fernsteuerung"
    kDlgInstrumentMessage = 132,
    // Pages whose templates have no fixed number.
    kDlgPageProject = 201,
    kDlgPagePlanes = 202,
    kDlgPagePoints = 203,
    kDlgPageStakeOut = 204,
    kDlgPageSettings = 205,
    kDlgPageInfo = 206,
    kDlgPageOffline = 207,
};

// Controls whose texts are looked up.
enum KaVemoControlId : std::uint32_t {
    kCtrlCaption = 0,
    kCtrlRemoteHelpText = 65535, // the help text below the remote-control pad
};

constexpr std::uint32_t DialogTextId(std::uint32_t dialogTemplate, std::uint32_t control)
{
    return dialogTemplate * 1000000u + control;
}

// The built-in German texts.
const KaStringTable& KaVemoBuiltInStrings();
// The text of an id from the language module in force, else the German one; empty for an unknown id.
std::wstring KaVemoString(std::uint32_t id);
