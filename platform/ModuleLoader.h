#pragma once
// One module (shared object) loaded at run time by path, with its symbols looked up by name.

#include "PlatformExport.h"

#include <string>

namespace kaplat {

class PLATFORM_API ModuleLoader {
public:
    ModuleLoader() = default;
    ~ModuleLoader();
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    // Unloads what the object held, then loads the module from its absolute path, binding every symbol at
    // once and keeping them local to the module.
    bool Load(const std::string& path);
    // False when the system refused to unload; the object holds nothing afterwards either way.
    bool Unload();

    bool IsLoaded() const { return m_handle != nullptr; }
    void* Handle() const { return m_handle; }
    // Null when nothing is loaded or the module lacks the symbol.
    void* Symbol(const char* name) const;
    // The absolute path of the module last asked for.
    const std::string& Path() const { return m_path; }
    // The system's text for the last failure.
    const std::string& Error() const { return m_error; }

private:
    void* m_handle = nullptr;
    std::string m_path;
    std::string m_error;
};

} // namespace kaplat
