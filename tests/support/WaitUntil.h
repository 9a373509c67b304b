#pragma once
// Waits for a condition that another thread or process brings about, looking at it every few milliseconds,
// and the one patience of the tests' waits.

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// How long a test waits for what another thread or process is to bring about before it counts as failed. A
// wait ends as soon as its condition holds, so the span costs nothing while the tests pass; it is long so
// that a machine running many copies of the tests at once (tools/stress-threads.sh) does not fail them.
inline constexpr int kPatienceMs = 60000;
inline constexpr std::chrono::milliseconds kPatience{kPatienceMs};

// True as soon as condition holds; false when it still does not hold after patience.
inline bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience = kPatience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace testsupport
