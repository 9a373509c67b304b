/*
 * Wraps an epoll instance whose own descriptor can be polled in place of its members. Creation may
 * fail without stopping the program: Add then returns false and Remove does nothing.
 */
#include "vemotools/ipc/KaIpcReadySet.h"

#include "core/logging/KaDebugOutput.h"

#include <sys/epoll.h>

#include <cerrno>

KaIpcReadySet::KaIpcReadySet() : m_epoll(::epoll_create1(EPOLL_CLOEXEC))
{
    if (!m_epoll.IsOpen())
        dbgprintf("IPC: no ready set, errno %d\n", errno);
}

bool KaIpcReadySet::Add(int fd)
{
    epoll_event event{};
    // Hang-ups are reported by epoll without being asked for. Without EPOLLET the set stays
    // readable until the waiting bytes or connections are taken.
    event.events = EPOLLIN;
    event.data.fd = fd;
    if (::epoll_ctl(m_epoll.Get(), EPOLL_CTL_ADD, fd, &event) == 0)
        return true;
    dbgprintf("IPC: descriptor %d not watched, errno %d\n", fd, errno);
    return false;
}

void KaIpcReadySet::Remove(int fd)
{
    if (m_epoll.IsOpen() && fd >= 0)
        ::epoll_ctl(m_epoll.Get(), EPOLL_CTL_DEL, fd, nullptr);
}
