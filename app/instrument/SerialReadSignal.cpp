#include "app/instrument/SerialReadSignal.h"

#include <poll.h>

kaplat::PollRequest SerialReadSignal::Watch()
{
    kaplat::PollRequest request = m_port.Watch();
    if (!m_armed)
        request.events &= static_cast<short>(~POLLIN);
    // Polled without events the port would still report a hang-up, at every wait.
    if (request.events == 0)
        request.fd = -1;
    return request;
}

bool SerialReadSignal::Ready(const kaplat::PollRequest& request, short revents)
{
    // The port always sees its poll result, so that an unfinished write goes on.
    return m_port.Ready(request, revents) && m_armed;
}

bool SerialReadSignal::Acquire()
{
    return true;
}
