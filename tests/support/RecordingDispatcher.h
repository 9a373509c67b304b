#pragma once
// Test dispatcher for posted window messages: keeps them until the test delivers or inspects them.

#include "platform/Windows.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace testsupport {

class RecordingDispatcher {
public:
    RecordingDispatcher();  // installs itself
    ~RecordingDispatcher(); // restores the dispatcher it replaced
    RecordingDispatcher(const RecordingDispatcher&) = delete;
    RecordingDispatcher& operator=(const RecordingDispatcher&) = delete;

    std::vector<kaplat::PostedMessage> Pending() const;
    // Waits until at least count messages are pending; false on time-out.
    bool WaitFor(std::size_t count, std::chrono::milliseconds timeout) const;
    // Delivers every pending message on this thread, in order; returns how many.
    std::size_t DeliverAll();

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::deque<kaplat::PostedMessage> m_pending;
    kaplat::Windows::Dispatcher m_previous;
};

} // namespace testsupport
