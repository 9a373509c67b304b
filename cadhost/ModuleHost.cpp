/*
 * Loads one plug-in and starts it in steps: open the file, find both symbols, check the version,
 * then send the initialisation message. A failed step leaves its reason in m_error and no module
 * loaded. m_entry is set last, so it marks a module that has started, and Unload sends its message
 * to such a module alone.
 */
#include "cadhost/ModuleHost.h"

#include "cadhost/AcadTypes.h"

namespace cadhost {

ModuleHost::~ModuleHost()
{
    Unload();
}

bool ModuleHost::Load(const std::string& path)
{
    Unload();
    if (!m_module.Load(path)) {
        m_error = m_module.Error();
        return false;
    }
    using VersionQuery = int (*)(unsigned*, unsigned*, unsigned*, unsigned*);
    auto version = reinterpret_cast<VersionQuery>(m_module.Symbol("acrxGetApiVersion"));
    auto entry = reinterpret_cast<EntryPoint>(m_module.Symbol("acrxEntryPoint"));
    if (!version || !entry) {
        m_error = "the module lacks acrxGetApiVersion or acrxEntryPoint";
        m_module.Unload();
        return false;
    }
    unsigned major = 0;
    unsigned minor = 0;
    unsigned build = 0;
    unsigned revision = 0;
    version(&major, &minor, &build, &revision);
    if (major != 23) {
        m_error = "the module was built for API version " + std::to_string(major) + ", not 23";
        m_module.Unload();
        return false;
    }
    // m_entry is still null here, so Unload would not send the message; a refusing module gets it
    // directly, before it is unloaded.
    if (entry(AcRx::kInitAppMsg, m_module.Handle()) != AcRx::kRetOK) {
        m_error = "the module refused to start";
        entry(AcRx::kUnloadAppMsg, m_module.Handle());
        m_module.Unload();
        return false;
    }
    m_entry = entry;
    m_error.clear();
    return true;
}

void ModuleHost::Unload()
{
    if (m_entry) {
        m_entry(AcRx::kUnloadAppMsg, m_module.Handle());
        m_entry = nullptr;
    }
    m_module.Unload();
}

} // namespace cadhost
