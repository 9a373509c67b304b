#pragma once
// Stands in for the monotonic clock that KaClock reads while it lives; the test moves it. The clock before
// comes back when it goes.

#include "core/util/KaClock.h"
#include "tests/support/ScopedGlobal.h"

#include <chrono>

namespace testsupport {

class FakeClock {
public:
    FakeClock() = default;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void Set(std::chrono::sys_time<std::chrono::milliseconds> t)
    {
        m_now = KaClock::TimePoint(std::chrono::duration_cast<std::chrono::steady_clock::duration>(t.time_since_epoch()));
    }
    void Advance(std::chrono::duration<double> d)
    {
        m_now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(d);
    }

private:
    KaClock::TimePoint m_now{};
    ScopedGlobal<KaClock::Source> m_source{&KaClock::SetSource, [this] { return m_now; }};
};

} // namespace testsupport
