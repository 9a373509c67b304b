#include "langres/KaModuleFile.h"

#include "core/util/KaTextCodec.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

std::wstring KaModuleFile::Program()
{
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::wstring() : string2wstring(path.string());
}

std::wstring KaModuleFile::Of(const void* address)
{
    Dl_info info{};
    if (!::dladdr(address, &info) || !info.dli_fname)
        return {};
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(info.dli_fname, ec);
    return ec ? std::wstring() : string2wstring(path.lexically_normal().string());
}

std::wstring KaModuleFile::Folder(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"/\\");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}
