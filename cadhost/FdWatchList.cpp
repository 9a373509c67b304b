/*
 * Keeps a list of watched descriptors and polls them together with an optional extra one. Wait
 * polls a snapshot of the list and then runs the callbacks, which are free to change the list
 * itself; watch numbers, not positions, link the two.
 */
#include "cadhost/FdWatchList.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

namespace cadhost {

int FdWatchList::Add(int fd, std::function<void()> onReadable)
{
    const int id = m_next++;
    m_watches.push_back(Watch{id, fd, std::move(onReadable)});
    return id;
}

bool FdWatchList::Remove(int watch)
{
    auto it = std::find_if(m_watches.begin(), m_watches.end(), [&](const Watch& w) { return w.id == watch; });
    if (it == m_watches.end())
        return false;
    m_watches.erase(it);
    return true;
}

bool FdWatchList::Wait(int timeoutMs, int extraFd, bool* extraReady)
{
    if (extraReady)
        *extraReady = false;
    std::vector<pollfd> fds;
    std::vector<int> ids;
    for (const Watch& w : m_watches) {
        fds.push_back(pollfd{w.fd, POLLIN, 0});
        ids.push_back(w.id);
    }
    // Goes last, so that fds[i] matches ids[i] for the watches and fds.back() is the extra
    // descriptor.
    if (extraFd >= 0)
        fds.push_back(pollfd{extraFd, POLLIN, 0});
    if (fds.empty())
        return false;
    int ready;
    do
        ready = ::poll(fds.data(), fds.size(), timeoutMs);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return false;
    bool ran = false;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)))
            continue;
        // The callback may add or remove watches: look the watch up again and call a copy.
        auto it = std::find_if(m_watches.begin(), m_watches.end(), [&](const Watch& w) { return w.id == ids[i]; });
        if (it == m_watches.end())
            continue;
        std::function<void()> callback = it->onReadable;
        callback();
        ran = true;
        // While POLLIN is set there may be data left to read, so the watch stays until a hang-up
        // or error comes without it. If the callback has already removed the watch, Remove finds
        // nothing and changes nothing.
        if ((fds[i].revents & (POLLHUP | POLLERR | POLLNVAL)) && !(fds[i].revents & POLLIN))
            Remove(ids[i]);
    }
    if (extraFd >= 0 && extraReady)
        *extraReady = (fds.back().revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    return ran;
}

} // namespace cadhost
