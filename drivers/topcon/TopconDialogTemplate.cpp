#include "drivers/topcon/TopconDialogTemplate.h"
#include "drivers/common/DriverStrings.h"

PropertyDialogTemplate TopconDialogTemplate()
{
    PropertyDialogTemplate dialog;
    dialog.title = L"Topcon Konfiguration ";
    dialog.layout = {.dialog = {0, 0, 320, 186},
                     .propertyLabel = {8, 4, 103, 8},
                     .valueLabel = {216, 4, 65, 8},
                     .tree = {4, 16, 209, 164},
                     .reset = {216, 136, 100, 14},
                     .cancel = {216, 164, 50, 14},
                     .ok = {268, 164, 50, 14}};
    dialog.groups.push_back(PropertyDialogTemplate::TextGroup(kStrReceivedData, {{kStrTerminator, "TERMINATOR"}}));
    dialog.groups.push_back(PropertyDialogTemplate::TextGroup(
        kStrSentData, {{kStrCommandInit, "INIT"},
                       {kStrCommandAck, "ACK"},
                       {kStrCommandLaserOn, "LASERON"},
                       {kStrCommandLaserOff, "LASEROFF"},
                       {kStrCommandPosition, "SETPOS"},
                       {kStrCommandPositionRelative, "SETPOSREL"},
                       {kStrCommandMeasureAngles, "GETMEASREC"},
                       {kStrCommandMeasureDistance, "GETMEASDIST"},
                       {kStrCommandMeasureAll, "GETMEASALL"}}));
    dialog.groups.push_back(PropertyDialogTemplate::DeviceGroup());
    return dialog;
}
