/*
 * Supplies the door's prompts, dialog and edited fields to the shared measuring loop, which calls
 * Dialog and EditFields back while Run is active.
 */
#include "cadplugin/AcUiMeasureDoor.h"

#include "cadplugin/CDlgMeasureDoorSingleton.h"
#include "cadplugin/CDlgMeasureOpening.h"
#include "cadplugin/KaVemoPluginStrings.h"

CDlgMeasureOpening& CDlgMeasureDoorSingleton::Dialog()
{
    // Built at the first call and then shared by later door commands.
    static CDlgMeasureOpening dialog(L"door", "DoorMode", false);
    return dialog;
}

int AcUiMeasureDoor::Run() { return RunMeasuring({kStrPromptDoor, kStrPromptThreshold, kStrPromptDoorHeight}); }

CDlgMeasureOpening& AcUiMeasureDoor::Dialog() { return CDlgMeasureDoorSingleton::Dialog(); }

void AcUiMeasureDoor::EditFields(CDlgMeasureOpening& dialog)
{
    dialog.EditWidth(&m_door.width);
    dialog.EditTop(&m_door.top);
    dialog.EditBottom(&m_door.bottom);
}
