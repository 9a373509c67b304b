#include "PtyPair.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace testsupport {

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace pty_pair {
namespace {

using Clock = std::chrono::steady_clock;

// Waits until fd is ready for events or the deadline passed.
bool WaitReady(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left < 0)
            return false;
        pollfd p{fd, events, 0};
        const int n = poll(&p, 1, static_cast<int>(left));
        if (n > 0)
            return (p.revents & events) != 0;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

} // namespace
} // namespace pty_pair

PtyPair::PtyPair()
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    char name[PATH_MAX] = {};
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0 ||
        ptsname_r(m_master, name, sizeof name) != 0)
        return;
    m_slavePath = name;
    m_slave = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

PtyPair::~PtyPair()
{
    CloseMaster();
    if (m_slave >= 0)
        close(m_slave);
}

bool PtyPair::Write(std::string_view bytes, std::chrono::milliseconds timeout)
{
    const auto deadline = pty_pair::Clock::now() + timeout;
    while (m_master >= 0 && !bytes.empty()) {
        const ssize_t n = write(m_master, bytes.data(), bytes.size());
        if (n > 0)
            bytes.remove_prefix(static_cast<std::size_t>(n));
        else if (n == 0 || (errno != EAGAIN && errno != EINTR))
            return false;
        else if (!pty_pair::WaitReady(m_master, POLLOUT, deadline))
            return false;
    }
    return bytes.empty();
}

std::string PtyPair::Read(std::size_t count, std::chrono::milliseconds timeout)
{
    const auto deadline = pty_pair::Clock::now() + timeout;
    std::string got;
    char buffer[4096];
    while (m_master >= 0 && got.size() < count) {
        const ssize_t n = read(m_master, buffer, std::min(sizeof buffer, count - got.size()));
        if (n > 0)
            got.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || (errno != EAGAIN && errno != EINTR))
            break;
        else if (!pty_pair::WaitReady(m_master, POLLIN, deadline))
            break;
    }
    return got;
}

std::string PtyPair::ReadSome(std::chrono::milliseconds timeout)
{
    if (m_master < 0 || !pty_pair::WaitReady(m_master, POLLIN, pty_pair::Clock::now() + timeout))
        return {};
    char buffer[4096];
    const ssize_t n = read(m_master, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

void PtyPair::CloseMaster()
{
    if (m_master >= 0)
        close(m_master);
    m_master = -1;
}

bool PtyPair::GetLineSettings(termios& settings) const
{
    // The master side answers with the slave's settings.
    return m_master >= 0 && tcgetattr(m_master, &settings) == 0;
}

} // namespace testsupport
