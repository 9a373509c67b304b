#pragma once
// Puts a clock that moves only when the test moves it in place of the monotonic clock that KaClock reads, and
// restores the clock before when it goes.

#include "core/util/KaClock.h"

namespace testsupport {

class FakeClock {
public:
    FakeClock() : m_previous(KaClock::SetSource([this] { return m_now; })) {}
    ~FakeClock() { KaClock::SetSource(m_previous); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void Advance(KaClock::TimePoint::duration step) { m_now += step; }

private:
    KaClock::TimePoint m_now{};
    KaClock::Source m_previous;
};

} // namespace testsupport
