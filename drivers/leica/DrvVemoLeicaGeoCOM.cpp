// The module's one protocol object; its settings are read when the module is loaded and saved when it
// is unloaded.
#include "drivers/leica/CGeoComProtocol.h"

namespace {

CGeoComProtocol g_protocol;

} // namespace

KaVemoProtocol& KaVemoModuleProtocol()
{
    return g_protocol;
}
