// The module's one protocol object; its settings are read when the module is loaded and saved when it
// is unloaded.
#include "drivers/common/SettingsDialog.h"
#include "drivers/leica/CGeoComProtocol.h"
#include "drivers/leica/GeoComDialogTemplate.h"

namespace {

class LeicaModuleProtocol : public CGeoComProtocol {
public:
    int32_t Configure() override { return RunSettingsDialog(Settings(), GeoComDialogTemplate()); }
};

LeicaModuleProtocol g_protocol;

} // namespace

KaVemoProtocol& KaVemoModuleProtocol()
{
    return g_protocol;
}
