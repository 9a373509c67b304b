/*
 * Asks the kernel who is at the other end of a local socket and compares that user with the
 * effective user of this process. An unknown peer counts as a foreign one.
 */
#include "vemotools/ipc/KaIpcPeer.h"

#include "core/logging/KaDebugOutput.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

std::optional<KaIpcPeer> KaIpcPeer::Of(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials) {
        dbgprintf("IPC: peer unknown, errno %d\n", errno);
        return std::nullopt;
    }
    return KaIpcPeer{credentials.pid, credentials.uid};
}

bool KaIpcPeer::IsOwnUser(int fd, KaIpcPeer* peer)
{
    const std::optional<KaIpcPeer> found = Of(fd);
    if (!found)
        return false;
    // Filled before the comparison, so the caller learns the peer's ids even when the answer is
    // false; it stays untouched only when the peer is unknown.
    if (peer)
        *peer = *found;
    if (found->user == ::geteuid())
        return true;
    dbgprintf("IPC: connection of user %u refused\n", unsigned{found->user});
    return false;
}
