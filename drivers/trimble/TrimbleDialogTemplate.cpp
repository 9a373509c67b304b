#include "drivers/trimble/TrimbleDialogTemplate.h"
#include "drivers/common/DriverStrings.h"

PropertyDialogTemplate TrimbleDialogTemplate(TrimbleBuild build)
{
    PropertyDialogTemplate dialog;
    const bool m5 = build == TrimbleBuild::M5;
    dialog.title = m5 ? L"Trimble M5 Konfiguration " : L"Trimble Geodimeter Konfiguration ";
    const int taller = m5 ? 0 : 12; // room for the Geodimeter's third group
    dialog.layout = {.dialog = {0, 0, 320, 166 + taller},
                     .propertyLabel = {4, 4, 103, 8},
                     .valueLabel = {m5 ? 216 : 220, 4, 65, 8},
                     .tree = {4, 16, 209, 144 + taller},
                     .reset = {216, 116, 100, 14},
                     .cancel = {216, 148 + taller, 50, 14},
                     .ok = {268, 148 + taller, 50, 14}};
    dialog.groups.push_back(PropertyDialogTemplate::TextGroup(
        kStrSentData, {{kStrCommandInit, "INIT"},
                       {kStrCommandAck, "ACK"},
                       {kStrCommandLaserOn, "LASERON"},
                       {kStrCommandLaserOff, "LASEROFF"},
                       {kStrCommandMeasureAngles, "GETMEASREC"},
                       {kStrCommandMeasureDistance, "GETMEASDIST"},
                       {kStrCommandMeasureAll, "GETMEASALL"}}));
    dialog.groups.push_back(PropertyDialogTemplate::DeviceGroup());
    if (!m5)
        dialog.groups.push_back({kStrCommunication, {{kStrEndOfText, PropertyValue::EndOfText}}});
    return dialog;
}
