#pragma once
// The main program's texts by string id: the German texts are built in, a language module may hold others.
// Texts of dialog windows have the id DialogTextId(template, control); control 0 is the window's caption.

#include <cstdint>
#include <string>

class KaStringTable;

enum KaVemoStringId : std::uint32_t {
    kStrLogFilter = 49,         // file dialog filter of measurement logs
    kStrColumnError = 50,
    kStrExitQuestion = 53,      // "KaVemo wirklich beenden?"
    kStrClose = 63,             // "Schließen"
    kStrDriverNotLoaded = 60,
    kStrCaption = 66,           // the main window's caption
    kStrProjectNotLoaded = 71,
    kStrProjectFilter = 73,     // file dialog filter of project files
    kStrDriverFilter = 74,      // file dialog filter of driver modules
    kStrLaser = 88,
    kStrMinimize = 90,
    kStrSaveChanged = 95,
    kStrPortNotOpened = 112,
    kStrColumnHz = 104,
    kStrColumnV = 105,
    kStrColumnCode1 = 106,
    kStrColumnCode2 = 107,
    kStrColumnDistance = 108,
    kStrColumnId = 109,
    kStrColumnReflHeight = 110,
    kStrColumnStationHeight = 111,
    kStrRemoteControl = 115,
    kStrMeasureAll = 120,
    kStrMeasureRec = 121,
    kStrMeasureDist = 122,
    kStrInitFailed = 125,

    // Texts of this program's own, beyond the numbers above.
    kStrProjectNotSaved = 60001,     // "%ls": what went wrong, each on a line of its own
    kStrSaveProjectAs = 60002,       // caption of the file dialog that asks for a project's name
    kStrProjectLoadProblems = 60003, // "%ls": what could not be read, each on a line of its own
    kStrPointFileProblems = 60004,   // "%ls": the lines of an imported point file that gave no point
    kStrPointsNotSaved = 60005,      // "%ls": why the points page could not save the points
    kStrPointsSavedNotes = 60006,    // "%ls": what the user should know about points saved all the same
    kStrProjectSavedNotes = 60007,   // "%ls": what the user should know about a project saved all the same
    kStrPortPermission = 60100,         // "%ls" the port, then twice "%ls" the group to join
    kStrMenuManualMeasurement = 60101,  // offline page's options: the manual measurement dialog
    kStrMenuSelectControlPoints = 60102, // offline page's options: the control-point selection dialog
    kStrLinkNoAnswer = 60110,     // "%ls" the port, "%ls" the request, "%.1f" seconds waited
    kStrLinkLost = 60111,         // "%ls" the port
    kStrWaitsForStation = 60112,  // a measurement arrived while no station is active
    kStrOfflineNoRecords = 60113, // "%ls" the file
    kStrOfflineUnreadable = 60114, // "%ls" the file
    kStrParityNone = 60120,       // the parity list of the port setup
    kStrParityEven = 60121,
    kStrParityOdd = 60122,
    kStrHandshakeNone = 60123,    // the handshake list's "None"
    kStrCadNoAnswer = 60130,      // the CAD plug-in did not answer in time and was dropped
    kStrMeasurementsWaitForField = 60140, // "%d" measurements the measurement page keeps until its fields read
    kStrDiscardWaiting = 60141,           // the button that drops them
    kStrNoControlPointsActive = 60142,    // the free stationing list while it has no rows
    // The instrument link, its port and the measured points' way to the drawing.
    kStrLinkLateAnswer = 60600,     // "%ls" the port
    kStrLinkRefused = 60601,        // "%ls" the port, "%ls" the values refused
    kStrValueHz = 60602,            // "%ls" a horizontal reading in gon
    kStrValueV = 60603,             // "%ls" a vertical angle in gon
    kStrValueSlopeDistance = 60604, // "%ls" a slope distance in metres
    kStrLateMeasurementKept = 60605, // "%u" the point it became
    kStrDrawingNotReached = 60606,  // measured points go to no drawing
    kStrDrawingReachedAgain = 60607, // "%u" the points the drawing missed
    kStrDrawingReachedAgainOne = 60690, // the drawing missed one point
    kStrPortOpenFailed = 60608,     // "%ls" the device path, "%ls" the reason
    kStrPortReasonMissing = 60609,  // the reasons a port does not open
    kStrPortReasonNotSerial = 60610,
    kStrPortReasonBusy = 60611,
    kStrPortReasonDenied = 60612,
    kStrPortKeptOpen = 60613,       // "%ls" the port still open
    kStrPortNoneChosen = 60720,     // no port is set: which to choose where
    kStrPortNowClosed = 60614,      // "%ls" the port that was closed
    kStrNoPortOpen = 60615,         // the indicator's tip while no port is open
    kStrPortPermissionNoGroup = 60616, // "%ls" the device path, "%ls" its group
    kStrOfflineProblems = 60617,    // "%ls" the file, "%ls" what was not read, a line each
    kStrOfflineRefusedLine = 60618, // "%zu" the line, "%ls" the values refused
    kStrOfflineStuckLine = 60619,   // "%zu" the line
    kStrOfflineMoreProblems = 60620, // "%zu" the problems not listed
    kStrLinkRefusedKept = 60660,    // "%ls" the port, "%ls" the values not taken
    kStrOfflineRefusedKeptLine = 60661, // "%zu" the line, "%ls" the values not taken
    kStrValueUnreadable = 60662,    // "%ls" a value as the instrument sent it
    kStrMissingValues = 60663,      // "%ls" the values a measurement lacks
    kStrValueNameSlopeDistance = 60664,
    kStrValueNamePlane = 60665,     // the plane to intersect with
    // One program per user, projects held by another program, the points page, the settings page's language
    // and the remote control's fields.
    kStrAlreadyRunning = 60700,
    kStrProjectHeld = 60701,         // "%ls" the project file, "%ls" who holds it
    kStrProjectHeldSave = 60702,     // "%ls" the project file, "%ls" who holds it: save all the same?
    kStrClearPointsQuestion = 60703, // "%d" the number of points
    kStrPowerSearch = 60704,
    kStrTrackingOn = 60705,
    kStrTrackingOff = 60706,
    kStrLanguageLabel = 60707,
    kStrLanguageAtNextStart = 60708,
    kStrLanguageNotSaved = 60709,
    kStrHeldByUnknown = 60710,       // who holds a project when the other program has not said it yet
    kStrTerminalNotSaved = 60711,    // "%ls" the file, "%ls" why
    kStrNoPrivateFolder = 60712,     // "%ls" the folder: no lock against a second start, no link to the CAD program
    // Saves that would replace files not as the project left them, imports that read nothing.
    kStrSaveOtherFiles = 60800,      // "%ls" the files, a line each: write over them?
    kStrSaveChangedFiles = 60801,    // "%ls" the files, a line each: write over them all the same?
    kStrFileChangedBy = 60802,       // "%ls" the file, "%ls" the user, "%ls" the time
    kStrImportReadNothing = 60803,   // "%ls" the file, "%ls" the system's reason
    kStrImportNoPoints = 60804,      // "%ls" the file: read, but it holds no point
    kStrReadDenied = 60805,          // the reason EACCES of a file that was to be read
    kStrPlaneBadStart = 64,          // the plane fit's statuses, shown by the plane definition dialog
    kStrPlaneTooFewPoints = 67,
    kStrPlaneBadDistribution = 68,
    kStrLanguageName = 61000,     // the name of the language, "Deutsch" for the built-in texts
    kStrLanguageCode = 61001,     // the language's code for Qt's own translations, "de" for the built-in texts
};

// Dialog templates of the main program.
enum KaVemoDialogId : std::uint32_t {
    kDlgVemoTest = 14,          // "Theodoliten Test"
    kDlgVemoFake = 16,          // "VemoFake"
    kDlgPageStation = 23,       // "Standpunkte"
    kDlgPageMeasurement = 28,   // "Messung"
    kDlgSerialSetup = 38,       // "Schnittstellenkonfiguration"
    kDlgRemoteControl = 52,     // "Fernsteuerung"
    kDlgInstrumentMessage = 132,
    kDlgSelCoo = 610,           // "Passpunkte wählen"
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
    // Texts of controls without a number of their own.
    kCtrlInfoTitle = 65501,
    kCtrlInfoMaker = 65502,
    kCtrlInfoGrey = 65503,
    kCtrlInfoWebLabel = 65504,
    kCtrlInfoWebAddress = 65505,
    kCtrlInfoMailLabel = 65506,
    kCtrlInfoMailAddress = 65507,
    kCtrlProjectInfoGroup = 65508,
    kCtrlSettingsLanguage = 65510,     // the settings page's language list
    kCtrlSettingsLanguageNote = 65511, // the note beside it
};

constexpr std::uint32_t DialogTextId(std::uint32_t dialogTemplate, std::uint32_t control)
{
    return dialogTemplate * 1000000u + control;
}

// The built-in German texts.
const KaStringTable& KaVemoBuiltInStrings();
// The text of an id from the language module in force, else the German one; empty for an unknown id.
std::wstring KaVemoString(std::uint32_t id);
