/*
 * Picks the per-user folder that holds the socket by walking one fixed list of names and testing
 * each on disk. Folder and Default only look, and may name a folder that does not exist yet,
 * whereas MakeFolder creates it. Both walks share the order and the privacy test, so they agree on
 * a name while the folders stay as they are and creation succeeds.
 */
#include "vemotools/ipc/KaIpcSocketPath.h"

#include "core/logging/KaDebugOutput.h"
#include "platform/TempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace ka_ipc_socket_path {
namespace {

constexpr int kNames = 16;

// The folder is a real folder of this user (not a link).
bool IsOwnFolder(const struct stat& info)
{
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

// The folder's names in the order they are tried.
std::vector<std::string> Names()
{
    // An unset, empty or relative value leads to the temporary folder, where the user id keeps the
    // names of different users apart.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string first = runtime && runtime[0] == '/'
                                  ? std::string(runtime) + "/kavemo"
                                  : kaplat::TempFolder::Path() + "kavemo-" + std::to_string(::geteuid());
    std::vector<std::string> names{first};
    for (int n = 2; n <= kNames; ++n)
        names.push_back(first + "-" + std::to_string(n));
    return names;
}

} // namespace
} // namespace ka_ipc_socket_path


std::string KaIpcSocketPath::FirstName() { return ka_ipc_socket_path::Names().front(); }

std::string KaIpcSocketPath::Folder()
{
    for (const std::string& name : ka_ipc_socket_path::Names()) {
        struct stat info {};
        // lstat does not follow links, so a dangling link counts as taken and not as missing. A
        // name that cannot be examined for another reason is skipped too.
        if ((::lstat(name.c_str(), &info) != 0 && errno == ENOENT) || IsPrivateFolder(name))
            return name;
    }
    dbgprintf("IPC: every folder of the names %s... is taken\n", FirstName().c_str());
    return {};
}

std::string KaIpcSocketPath::MakeFolder()
{
    for (const std::string& name : ka_ipc_socket_path::Names()) {
        if (PrepareFolder(name))
            return name;
    }
    return {};
}

std::string KaIpcSocketPath::Default()
{
    const std::string folder = Folder();
    return folder.empty() ? folder : folder + "/ipc.sock";
}

std::string KaIpcSocketPath::FolderOf(const std::string& socketPath)
{
    const auto slash = socketPath.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : socketPath.substr(0, slash);
}

bool KaIpcSocketPath::PrepareFolder(const std::string& folder)
{
    // An existing entry is no error yet; the check below decides whether it can be used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        dbgprintf("IPC: cannot make the folder %s, errno %d\n", folder.c_str(), errno);
        return false;
    }
    if (!IsPrivateFolder(folder)) {
        dbgprintf("IPC: %s is no private folder of this user\n", folder.c_str());
        return false;
    }
    return true;
}

bool KaIpcSocketPath::IsPrivateFolder(const std::string& folder)
{
    struct stat info {};
    // The mask 077 covers the group and other bits: mode 0700 passes, 0750 does not.
    return ::lstat(folder.c_str(), &info) == 0 && ka_ipc_socket_path::IsOwnFolder(info) && (info.st_mode & 077) == 0;
}
