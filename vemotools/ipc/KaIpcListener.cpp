/*
 * Claims a socket path for one process, listens there and hands out connections of the same user.
 * The lock file decides who owns the path, so it is taken before anything at the socket path is
 * touched and is held in m_lock while the listener lives. Accept can then be called whenever the
 * descriptor is readable; without a listening socket it returns an unopened one.
 */
#include "vemotools/ipc/KaIpcListener.h"

#include "core/logging/KaDebugOutput.h"
#include "platform/NamedFileLock.h"
#include "vemotools/ipc/KaIpcSocketAddress.h"
#include "vemotools/ipc/KaIpcSocketPath.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>

KaIpcListener::KaIpcListener(const std::string& socketPath) : m_path(socketPath) { m_status = Listen(); }

KaIpcListener::~KaIpcListener()
{
    // A listener that did not get as far as Listening must leave both files alone, as they may
    // belong to the program that holds the path.
    if (m_status != Status::Listening)
        return;
    ::unlink(m_path.c_str());
    // Removed while still locked: a program that opened it meanwhile finds it gone once it gets the lock.
    ::unlink((m_path + ".lock").c_str());
}

KaIpcListener::Status KaIpcListener::Listen()
{
    sockaddr_un address{};
    if (!KaIpcSocketAddress(m_path, address) || !KaIpcSocketPath::PrepareFolder(KaIpcSocketPath::FolderOf(m_path)))
        return Status::Failed;

    // A listener that ends removes its lock file: a lock got on a file that is no longer there is tried
    // again on the one that is.
    const std::string lockPath = m_path + ".lock";
    // Only Moved leads to another round, as every other state either yields the lock or returns.
    // Attempts 0 to 100 make 101 tries before it gives up.
    for (int attempt = 0;; ++attempt) {
        kaplat::NamedFileLock lock(lockPath, O_RDWR | O_CREAT, 0600);
        switch (lock.GetState()) {
        case kaplat::NamedFileLock::State::Held:
            // The descriptor moves to the member because the local lock object ends with this
            // round of the loop. The break leaves only the switch, so the test of m_lock below
            // ends the loop.
            m_lock.Reset(lock.Release());
            break;
        case kaplat::NamedFileLock::State::Busy:
            dbgprintf("IPC: another program listens at %s\n", m_path.c_str());
            return Status::InUse;
        case kaplat::NamedFileLock::State::CannotOpen:
            dbgprintf("IPC: cannot open %s, errno %d\n", lockPath.c_str(), lock.Error());
            return Status::Failed;
        case kaplat::NamedFileLock::State::NoLocks:
        case kaplat::NamedFileLock::State::None:
            dbgprintf("IPC: cannot lock %s, errno %d\n", lockPath.c_str(), lock.Error());
            return Status::Failed;
        case kaplat::NamedFileLock::State::Moved:
            break;
        }
        if (m_lock.IsOpen())
            break;
        if (attempt == 100) {
            dbgprintf("IPC: the lock file %s keeps changing\n", lockPath.c_str());
            return Status::Failed;
        }
    }

    // Holding the lock, a socket file there is one that nobody listens at any more.
    struct stat info {};
    // lstat looks at the entry itself, so a symbolic link counts as being in the way even if it
    // points to a socket. A leftover socket has to go first, because bind fails on a path that
    // exists.
    if (::lstat(m_path.c_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode) || ::unlink(m_path.c_str()) != 0) {
            dbgprintf("IPC: %s is in the way\n", m_path.c_str());
            return Status::Failed;
        }
    }

    m_socket.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!m_socket.IsOpen() || ::bind(m_socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        dbgprintf("IPC: cannot bind %s, errno %d\n", m_path.c_str(), errno);
        m_socket.Reset();
        return Status::Failed;
    }
    // Up to about 8 connections can wait for Accept. If listen fails, the socket file that bind
    // has just made is removed here, since the destructor cleans up only after Listening.
    if (::listen(m_socket.Get(), 8) != 0) {
        dbgprintf("IPC: cannot listen at %s, errno %d\n", m_path.c_str(), errno);
        ::unlink(m_path.c_str());
        m_socket.Reset();
        return Status::Failed;
    }
    return Status::Listening;
}

KaIpcListener::Accepted KaIpcListener::Accept()
{
    Accepted accepted;
    // Runs until a connection of this user is found or none is waiting. A refused one is closed as
    // its socket leaves the scope, and the next is tried, so it does not hide a good one behind
    // it.
    while (m_socket.IsOpen()) {
        // The flags are given again because on Linux an accepted socket does not inherit them from
        // the listening one.
        KaUniqueFd socket(::accept4(m_socket.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!socket.IsOpen()) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                dbgprintf("IPC: accept failed, errno %d\n", errno);
            break;
        }
        // The peer is filled in for refused connections too, so it describes the result only when
        // the returned socket is open.
        if (KaIpcPeer::IsOwnUser(socket.Get(), &accepted.peer)) {
            accepted.socket = std::move(socket);
            break;
        }
    }
    return accepted;
}
