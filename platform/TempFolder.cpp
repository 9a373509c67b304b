#include "TempFolder.h"

#include <filesystem>
#include <system_error>

namespace kaplat {

std::string TempFolder::Path()
{
    std::error_code ec;
    std::string path = std::filesystem::temp_directory_path(ec).string();
    if (ec || path.empty())
        path = "/tmp";
    if (path.back() != '/')
        path += '/';
    return path;
}

} // namespace kaplat
