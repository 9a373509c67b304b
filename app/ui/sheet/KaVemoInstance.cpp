/*
 * Decides by a lock file whether this start is the first, and lets later starts reach the first
 * over a Unix socket beside the lock. The constructor prepares the folder, tries the lock and,
 * holding it, listens. A later start calls AskToComeForward, whose bare connection is the whole
 * message, and the first collects such connections in TakeRequests.
 */
#include "app/ui/sheet/KaVemoInstance.h"

#include "core/logging/KaDebugOutput.h"
#include "vemotools/ipc/KaIpcSocketPath.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vemo_instance {
namespace {

// The socket address of path; false for a path too long for one.
bool Address(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    // The terminating zero must fit too: with the 108 bytes Linux gives sun_path, a path of 107
    // bytes passes and one of 108 is refused.
    if (path.size() >= sizeof address.sun_path) {
        dbgprintf("KaVemoInstance: %s is too long for a socket\n", path.c_str());
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace
} // namespace vemo_instance

KaVemoInstance::KaVemoInstance(const std::string& folder)
{
    // Without a usable folder the status stays Unknown, as it does when the lock fails.
    if (!KaIpcSocketPath::PrepareFolder(folder))
        return;
    m_lock = std::make_unique<KaLockFile>(folder + "/kavemo.lock");
    switch (m_lock->GetStatus()) {
    case KaLockFile::Status::Taken:
        // Set before Listen, so the program counts as the first even when the socket cannot be set
        // up.
        m_status = Status::First;
        Listen(folder);
        break;
    case KaLockFile::Status::Held:
        m_status = Status::AlreadyRunning;
        break;
    case KaLockFile::Status::Failed:
        break;
    }
}

KaVemoInstance::~KaVemoInstance()
{
    // This runs before the member m_lock is destroyed, so no later start can have put its own
    // socket at the path yet.
    if (m_listener.IsOpen())
        ::unlink(m_socketPath.c_str());
}

std::string KaVemoInstance::RequestPath(const std::string& folder)
{
    return folder + "/kavemo-front.sock";
}

void KaVemoInstance::Listen(const std::string& folder)
{
    sockaddr_un address{};
    m_socketPath = RequestPath(folder);
    if (!vemo_instance::Address(m_socketPath, address))
        return;
    // Holding the lock, a socket file there is one that nobody listens at any more.
    struct stat info {};
    // lstat does not follow a symbolic link, so a link, like a plain file, counts as in the way
    // and is left alone. A leftover socket must go, or bind would fail on the existing name.
    if (::lstat(m_socketPath.c_str(), &info) == 0 && (!S_ISSOCK(info.st_mode) || ::unlink(m_socketPath.c_str()) != 0)) {
        dbgprintf("KaVemoInstance: %s is in the way\n", m_socketPath.c_str());
        return;
    }
    // Non-blocking, because TakeRequests accepts until nothing waits and must not hang there.
    KaUniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.IsOpen() || ::bind(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socket.Get(), 4) != 0) {
        dbgprintf("KaVemoInstance: cannot listen at %s, errno %d\n", m_socketPath.c_str(), errno);
        return;
    }
    // Set only after bind and listen succeeded; the destructor relies on this to unlink no file it
    // did not create.
    m_listener = std::move(socket);
}

bool KaVemoInstance::TakeRequests()
{
    bool asked = false;
    while (m_listener.IsOpen()) {
        // Nothing is read from the connection. With two starts waiting, two accepts succeed, the
        // third fails and ends the loop, and the answer is one true.
        const KaUniqueFd request(::accept4(m_listener.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!request.IsOpen())
            break;
        asked = true;
    }
    return asked;
}

bool KaVemoInstance::AskToComeForward(const std::string& folder)
{
    sockaddr_un address{};
    if (!vemo_instance::Address(RequestPath(folder), address))
        return false;
    const KaUniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // connect succeeds once the listener has queued the connection, so true does not mean that the
    // request was taken already.
    return socket.IsOpen() && ::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}
