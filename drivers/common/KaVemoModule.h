#pragma once
// A driver module loaded by path; it counts as a driver only when all four entry points resolve.

#include "drivers/common/VemoApi.h"
#include "platform/ModuleLoader.h"

#include <string>

class KaVemoModule {
public:
    // Unloads what was held, then loads the module; false (with nothing held) when the file cannot be
    // loaded or lacks one of the entry points.
    bool Load(const std::string& path);
    // False when the system refused to unload; nothing is held afterwards either way.
    bool Unload();

    bool IsValid() const { return m_module.IsLoaded() && m_convert && m_configure && m_getControlCmd && m_getDeviceInfo; }
    VemoConvertFn Convert() const { return m_convert; }
    VemoConfigureFn Configure() const { return m_configure; }
    VemoGetControlCmdFn GetControlCmd() const { return m_getControlCmd; }
    VemoGetDeviceInfoFn GetDeviceInfo() const { return m_getDeviceInfo; }
    void* Handle() const { return m_module.Handle(); }
    const std::string& Path() const { return m_module.Path(); }
    // Why the last load failed.
    const std::string& Error() const { return m_error; }

private:
    kaplat::ModuleLoader m_module;
    VemoConvertFn m_convert = nullptr;
    VemoConfigureFn m_configure = nullptr;
    VemoGetControlCmdFn m_getControlCmd = nullptr;
    VemoGetDeviceInfoFn m_getDeviceInfo = nullptr;
    std::string m_error;
};
