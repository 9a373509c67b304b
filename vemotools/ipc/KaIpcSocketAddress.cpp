/*
 * Turns a path into a Unix socket address, refusing one that is empty, contains a zero byte or
 * leaves no room for the closing zero.
 */
#include "vemotools/ipc/KaIpcSocketAddress.h"

#include "core/logging/KaDebugOutput.h"

#include <sys/socket.h>

#include <cstring>

bool KaIpcSocketAddress(const std::string& path, sockaddr_un& address)
{
    // Zeroing first supplies the closing zero, as the copy below brings none.
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path || path.find('\0') != std::string::npos) {
        dbgprintf("IPC: socket path unusable: %s\n", path.c_str());
        return false;
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}
