#include "drivers/common/KaVemoModule.h"

namespace {

template <class Fn>
bool Resolve(const kaplat::ModuleLoader& module, const char* name, Fn& fn, std::string& error)
{
    fn = reinterpret_cast<Fn>(module.Symbol(name));
    if (!fn && error.empty())
        error = std::string("the module lacks the entry point ") + name;
    return fn != nullptr;
}

} // namespace

bool KaVemoModule::Load(const std::string& path)
{
    Unload();
    m_error.clear();
    if (!m_module.Load(path)) {
        m_error = m_module.Error();
        return false;
    }
    Resolve(m_module, "vemo_convert", m_convert, m_error);
    Resolve(m_module, "vemo_configure", m_configure, m_error);
    Resolve(m_module, "vemo_get_control_cmd", m_getControlCmd, m_error);
    Resolve(m_module, "vemo_get_device_info", m_getDeviceInfo, m_error);
    if (IsValid())
        return true;
    Unload();
    return false;
}

bool KaVemoModule::Unload()
{
    m_convert = nullptr;
    m_configure = nullptr;
    m_getControlCmd = nullptr;
    m_getDeviceInfo = nullptr;
    return m_module.Unload();
}
