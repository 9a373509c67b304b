#include "RecordingDispatcher.h"

namespace testsupport {

RecordingDispatcher::RecordingDispatcher()
{
    m_previous = kaplat::Windows::SetDispatcher([this](kaplat::PostedMessage message) {
        {
            std::lock_guard lock(m_mutex);
            m_pending.push_back(std::move(message));
        }
        m_changed.notify_all();
        return true;
    });
}

RecordingDispatcher::~RecordingDispatcher()
{
    kaplat::Windows::SetDispatcher(m_previous);
}

std::vector<kaplat::PostedMessage> RecordingDispatcher::Pending() const
{
    std::lock_guard lock(m_mutex);
    return {m_pending.begin(), m_pending.end()};
}

bool RecordingDispatcher::WaitFor(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_pending.size() >= count; });
}

std::size_t RecordingDispatcher::DeliverAll()
{
    std::deque<kaplat::PostedMessage> batch;
    {
        std::lock_guard lock(m_mutex);
        batch.swap(m_pending);
    }
    for (const auto& message : batch)
        kaplat::Windows::Deliver(message);
    return batch.size();
}

} // namespace testsupport
