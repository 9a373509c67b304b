#pragma once
// A plug-in module loaded by the host: dlopen from an absolute path (symbols bound at once, kept local to
// the module), the API version check (acrxGetApiVersion must report major version 23), then the
// initialisation message (1) to acrxEntryPoint; on unload the unload message (2), then dlclose. The
// runtime exports odrxGetAPIVersion and odrxCreateModuleObject are neither looked up nor needed.

#include "cadhost/CadhostExport.h"
#include "platform/ModuleLoader.h"

#include <string>

namespace cadhost {

class CADHOST_API ModuleHost {
public:
    ModuleHost() = default;
    ~ModuleHost();
    ModuleHost(const ModuleHost&) = delete;
    ModuleHost& operator=(const ModuleHost&) = delete;

    // False, with the reason in Error(), when the module cannot be loaded, lacks an entry point, has
    // another API version or refuses to start; nothing stays loaded then.
    bool Load(const std::string& path);
    void Unload();
    bool IsLoaded() const { return m_entry != nullptr; }
    const std::string& Error() const { return m_error; }

private:
    using EntryPoint = int (*)(int message, void* packet);
    kaplat::ModuleLoader m_module;
    EntryPoint m_entry = nullptr;
    std::string m_error;
};

} // namespace cadhost
