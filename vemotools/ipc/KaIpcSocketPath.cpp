#include "vemotools/ipc/KaIpcSocketPath.h"

#include "core/logging/KaDebugOutput.h"
#include "platform/TempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// The folder is a real folder of this user (not a link).
bool IsOwnFolder(const struct stat& info)
{
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

} // namespace

std::string KaIpcSocketPath::Folder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        return std::string(runtime) + "/kavemo";
    return kaplat::TempFolder::Path() + "kavemo-" + std::to_string(::geteuid());
}

std::string KaIpcSocketPath::Default() { return Folder() + "/ipc.sock"; }

std::string KaIpcSocketPath::FolderOf(const std::string& socketPath)
{
    const auto slash = socketPath.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : socketPath.substr(0, slash);
}

bool KaIpcSocketPath::PrepareFolder(const std::string& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        dbgprintf("IPC: cannot make the folder %s, errno %d\n", folder.c_str(), errno);
        return false;
    }
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !IsOwnFolder(info)) {
        dbgprintf("IPC: %s is no folder of this user\n", folder.c_str());
        return false;
    }
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), info.st_mode & 0700) != 0) {
        dbgprintf("IPC: cannot close the folder %s to others, errno %d\n", folder.c_str(), errno);
        return false;
    }
    return true;
}

bool KaIpcSocketPath::IsPrivateFolder(const std::string& folder)
{
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && IsOwnFolder(info) && (info.st_mode & 077) == 0;
}
