#include "Wait.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <poll.h>

namespace kaplat {

Waitable::~Waitable() = default;

WaitResult Wait::ForAny(std::span<Waitable* const> objects, uint32_t timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    if (objects.empty() || objects.size() > MaxObjects)
        return {WaitResult::Kind::Failed, -1, EINVAL};
    for (const Waitable* object : objects) {
        if (!object)
            return {WaitResult::Kind::Failed, -1, EINVAL};
    }

    const bool infinite = timeoutMs == Infinite;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::array<PollRequest, MaxObjects> requests;
    std::array<pollfd, MaxObjects> fds;
    std::array<bool, MaxObjects> signalled;
    for (;;) {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            requests[i] = objects[i]->Watch();
            fds[i] = {requests[i].fd, requests[i].events, 0};
        }
        timespec left{};
        if (!infinite) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now()).count();
            if (ns > 0)
                left = {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        }
        const int n = ppoll(fds.data(), objects.size(), infinite ? nullptr : &left, nullptr);
        if (n < 0 && errno != EINTR)
            return {WaitResult::Kind::Failed, -1, errno};

        // Every object sees its poll result (a port finishes writes here); the lowest signalled one wins.
        for (std::size_t i = 0; n > 0 && i < objects.size(); ++i)
            signalled[i] = fds[i].revents != 0 && objects[i]->Ready(requests[i], fds[i].revents);
        for (std::size_t i = 0; n > 0 && i < objects.size(); ++i) {
            if (signalled[i] && objects[i]->Acquire())
                return {WaitResult::Kind::Signalled, static_cast<int>(i), 0};
        }
        if (!infinite && Clock::now() >= deadline)
            return {WaitResult::Kind::TimedOut, -1, 0};
    }
}

WaitResult Wait::ForAny(std::initializer_list<Waitable*> objects, uint32_t timeoutMs)
{
    return ForAny(std::span<Waitable* const>(objects.begin(), objects.size()), timeoutMs);
}

} // namespace kaplat
