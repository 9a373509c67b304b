#include "Event.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace kaplat {

Event::Event(bool manualReset, bool initiallySet)
    : m_fd(eventfd(initiallySet ? 1 : 0, EFD_NONBLOCK | EFD_CLOEXEC))
    , m_error(m_fd < 0 ? errno : 0)
    , m_manualReset(manualReset)
{
}

Event::~Event()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool Event::Set()
{
    const uint64_t one = 1;
    // A full counter is still set, so EAGAIN is success too.
    return m_fd >= 0 && (write(m_fd, &one, sizeof one) == sizeof one || errno == EAGAIN);
}

bool Event::Reset()
{
    uint64_t count = 0;
    return m_fd >= 0 && (read(m_fd, &count, sizeof count) == sizeof count || errno == EAGAIN);
}

bool Event::IsSet() const
{
    pollfd p{m_fd, POLLIN, 0};
    return m_fd >= 0 && poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

PollRequest Event::Watch()
{
    return {m_fd, POLLIN, 0};
}

bool Event::Ready(const PollRequest&, short revents)
{
    return (revents & POLLIN) != 0;
}

bool Event::Acquire()
{
    if (m_manualReset)
        return IsSet();
    uint64_t count = 0;
    return m_fd >= 0 && read(m_fd, &count, sizeof count) == sizeof count;
}

} // namespace kaplat
