#include "ModuleLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace kaplat {
namespace {

std::string LastDlError(const char* fallback)
{
    const char* text = ::dlerror();
    return text ? text : fallback;
}

} // namespace

ModuleLoader::~ModuleLoader()
{
    Unload();
}

bool ModuleLoader::Load(const std::string& path)
{
    Unload();
    std::error_code ec;
    m_path = path.empty() ? path : std::filesystem::absolute(path, ec).lexically_normal().string();
    if (m_path.empty()) {
        m_error = "no module path";
        return false;
    }
    m_handle = ::dlopen(m_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        m_error = LastDlError("the module could not be loaded");
        return false;
    }
    m_error.clear();
    return true;
}

bool ModuleLoader::Unload()
{
    if (!m_handle)
        return true;
    const bool ok = ::dlclose(m_handle) == 0;
    m_handle = nullptr;
    if (!ok)
        m_error = LastDlError("the module could not be unloaded");
    return ok;
}

void* ModuleLoader::Symbol(const char* name) const
{
    return m_handle && name ? ::dlsym(m_handle, name) : nullptr;
}

} // namespace kaplat
