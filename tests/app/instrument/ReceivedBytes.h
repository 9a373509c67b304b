#pragma once
// Counts the bytes a link puts into its receive ring, through the ring's byte Link, so that a test can send
// the next piece of a record only after the link has taken the one before: each piece then comes in a read
// of its own. It also tells which thread takes them, and how many it took.

#include "app/instrument/Circularbuffer.h"
#include "core/objects/Link.h"
#include "core/objects/LinkHdl.h"
#include "tests/support/ThreadState.h"
#include "tests/support/WaitUntil.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <string_view>

namespace instrumenttest {

class ReceivedBytes : public LinkHdl {
public:
    ReceivedBytes() = default;
    ReceivedBytes(const ReceivedBytes&) = delete;
    ReceivedBytes& operator=(const ReceivedBytes&) = delete;

    // Counts the bytes of ring from now on; the object must outlive the ring.
    void Watch(Circularbuffer& ring) { ring.SetByteLink(Link(this, &ReceivedBytes::OnByte)); }

    // Notes bytes sent to the link; a 0 byte counts as nothing received, as the link takes it.
    void Sent(std::string_view bytes)
    {
        m_sent += bytes.size() - static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\0'));
    }
    // The thread that took the latest byte, the link's own, as the kernel numbers it; 0 before the first.
    pid_t TakingThreadId() const { return m_threadId.load(); }
    // Bytes taken so far.
    std::size_t Taken() const { return m_taken.load(); }
    // Waits until the link has taken every byte noted as sent.
    bool WaitUntilTaken(std::chrono::milliseconds patience) const
    {
        return testsupport::WaitUntil([this] { return m_taken.load() >= m_sent; }, patience);
    }

private:
    std::int32_t OnByte(void*)
    {
        m_threadId = testsupport::ThisThreadId();
        ++m_taken;
        return 0;
    }

    std::size_t m_sent = 0;
    std::atomic<std::size_t> m_taken{0};
    std::atomic<pid_t> m_threadId{0};
};

} // namespace instrumenttest
