#include "drivers/leica/GeoComDialogTemplate.h"
#include "drivers/common/DriverStrings.h"

PropertyDialogTemplate GeoComDialogTemplate()
{
    PropertyDialogTemplate dialog;
    dialog.title = L"Leica GeoCOM & GSI Konfiguration ";
    dialog.layout = {.dialog = {0, 0, 318, 191},
                     .propertyLabel = {8, 4, 103, 8},
                     .valueLabel = {216, 4, 65, 8},
                     .tree = {7, 16, 206, 168},
                     .reset = {216, 136, 100, 14},
                     .cancel = {216, 172, 50, 14},
                     .ok = {268, 172, 50, 14}};
    dialog.groups.push_back(PropertyDialogTemplate::TextGroup(kStrReceivedData, {{kStrTerminator, "TERMINATOR"},
                                                                                 {kStrCodeId, "ID"},
                                                                                 {kStrCodeDistance, "DIST"},
                                                                                 {kStrCodeHorizontalAngle, "HORZ"},
                                                                                 {kStrCodeVerticalAngle, "VERT"},
                                                                                 {kStrCodeReflectorHeight, "REFLHEIGHT"},
                                                                                 {kStrInstrumentHeight, "STPHEIGHT"},
                                                                                 {kStrCode1, "CODE1"},
                                                                                 {kStrCode2, "CODE2"}}));
    dialog.groups.push_back(PropertyDialogTemplate::TextGroup(kStrSentData, {{kStrCommandAck, "ACK"}}));
    dialog.groups.push_back(PropertyDialogTemplate::DeviceGroup());
    return dialog;
}
