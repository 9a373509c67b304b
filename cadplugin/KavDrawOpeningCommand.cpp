#include "cadplugin/KavDrawOpeningCommand.h"

#include "cadplugin/AcUiMeasureDoor.h"
#include "cadplugin/AcUiMeasureWindow.h"

void KavDrawDoorCommand()
{
    AcUiMeasureDoor door;
    door.Run();
}

void KavDrawWindowCommand()
{
    AcUiMeasureWindow window;
    window.Run();
}
