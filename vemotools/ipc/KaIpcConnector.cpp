/*
 * Makes one attempt to reach a listening local socket and returns the outcome by value. The result
 * starts as Failed and each early return leaves it so, except where the errno shows that nobody
 * listens. The socket is handed over only after the peer's user was checked.
 */
#include "vemotools/ipc/KaIpcConnector.h"

#include "core/logging/KaDebugOutput.h"
#include "vemotools/ipc/KaIpcSocketAddress.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>

KaIpcConnector::Result KaIpcConnector::Connect(const std::string& socketPath)
{
    Result result;
    sockaddr_un address{};
    if (!KaIpcSocketAddress(socketPath, address))
        return result;
    KaUniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.IsOpen()) {
        dbgprintf("IPC: no socket, errno %d\n", errno);
        return result;
    }
    if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // A missing file, a socket file without a listener and a path through something that is no
        // folder all mean that no one is there. Other errors stay Failed, such as EAGAIN when the
        // listener's queue is full, which a non-blocking connect reports instead of waiting.
        if (errno == ENOENT || errno == ECONNREFUSED || errno == ENOTDIR) {
            result.status = Status::NoListener;
        } else {
            dbgprintf("IPC: cannot connect to %s, errno %d\n", socketPath.c_str(), errno);
        }
        return result;
    }
    if (!KaIpcPeer::IsOwnUser(socket.Get(), &result.peer))
        return result;
    result.status = Status::Connected;
    result.socket = std::move(socket);
    return result;
}
