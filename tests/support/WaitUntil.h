#pragma once
// Waits for a condition that another thread brings about, looking at it every few milliseconds.

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// True as soon as condition holds; false when it still does not hold after patience.
inline bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience)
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
