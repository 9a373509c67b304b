// English texts of the main program KaVemo.
#include "app/ui/KaVemoStrings.h"
#include "langres/KaStringTable.h"

#include <iterator>

extern const KaStringEntry kLanguageStrings[] = {
    {kStrExitQuestion, "Really quit KaVemo?"},
    {kStrClose, "Close"},
    {kStrCaption, "KASOPLANUM KaVemo - Total station module"},
    {kStrProjectNotLoaded, "The project file could not be loaded."},
    {kStrProjectFilter, "KaVemo project file  (*.vpx)|*.vpx|All Files (*.*)|*.*||"},
    {kStrLaser, "Laser"},
    {kStrMinimize, "Minimize"},
    {kStrSaveChanged, "The project has been changed but not saved yet.\nSave it now?"},
    {kStrPortNotOpened, "The port the total station is connected to could not be opened.\n"
                        "Check the configuration of the serial port in the settings."},
    {kStrRemoteControl, "Remote control"},
    {kStrMeasureAll, "ALL"},
    {kStrMeasureRec, "REC"},
    {kStrMeasureDist, "DIST"},
    {kStrProjectNotSaved, "The project could not be saved.%ls"},
    {kStrProjectLoadProblems, "The project was not read completely.%ls"},
    {kStrSaveProjectAs, "Save project as"},
    {kStrLanguageName, "English"},

    {DialogTextId(kDlgPageStation, kCtrlCaption), "Stations"},
    {DialogTextId(kDlgPageMeasurement, kCtrlCaption), "Measurement"},
    {DialogTextId(kDlgPageProject, kCtrlCaption), "Project"},
    {DialogTextId(kDlgPagePlanes, kCtrlCaption), "Planes"},
    {DialogTextId(kDlgPagePoints, kCtrlCaption), "Control points"},
    {DialogTextId(kDlgPageStakeOut, kCtrlCaption), "Stake-out"},
    {DialogTextId(kDlgPageSettings, kCtrlCaption), "Settings"},
    {DialogTextId(kDlgPageInfo, kCtrlCaption), "Info and status"},
    {DialogTextId(kDlgPageOffline, kCtrlCaption), "Offline"},
    {DialogTextId(kDlgRemoteControl, kCtrlCaption), "Remote control"},
    {DialogTextId(kDlgRemoteControl, kCtrlRemoteHelpText),
     "The field above shows the speed of the total station.\nControl with CTRL and the arrow keys, and/or with the "
     "mouse.\nA click into the small lower field starts PowerSearch."},
    {DialogTextId(kDlgInstrumentMessage, kCtrlCaption), "Total station error and status messages"},
};
extern const std::size_t kLanguageStringCount = std::size(kLanguageStrings);
