#pragma once
// The processor time one thread has used, and a thread that does nothing but spin, for tests that a waiting
// thread does not spin: over the same span a spinning thread uses about as much processor time as the
// spinner, a waiting one next to none, however little time a loaded machine gives either of them.

#include "tests/support/WaitUntil.h"

#include <pthread.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Milliseconds of processor time the thread has used; -1 when it cannot be read.
inline double ThreadCpuMs(pthread_t thread = pthread_self())
{
    clockid_t clock{};
    timespec t{};
    if (pthread_getcpuclockid(thread, &clock) != 0 || clock_gettime(clock, &t) != 0)
        return -1;
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A thread that spins from construction to destruction.
class SpinningThread {
public:
    SpinningThread()
        : m_thread([this] {
            while (!m_stop.load(std::memory_order_relaxed)) {
            }
        })
    {
    }
    ~SpinningThread()
    {
        m_stop = true;
        m_thread.join();
    }
    SpinningThread(const SpinningThread&) = delete;
    SpinningThread& operator=(const SpinningThread&) = delete;

    // Milliseconds of processor time it has used.
    double CpuMs() { return ThreadCpuMs(m_thread.native_handle()); }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The processor time thread used while a spinning thread used spunMs, as a share of the spinner's: about 1
// when it spins too, about 0 when it waits. step runs on the calling thread meanwhile, again and again; without
// one the calling thread just waits. -1 when the spinner did not get spunMs within the patience.
inline double ShareOfSpinning(pthread_t thread, const std::function<void()>& step = {}, double spunMs = 100)
{
    SpinningThread spinner;
    const double before = ThreadCpuMs(thread);
    const double spunBefore = spinner.CpuMs();
    const auto spun = [&] { return spinner.CpuMs() - spunBefore >= spunMs; };
    if (step) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!spun() && std::chrono::steady_clock::now() < deadline)
            step();
    } else {
        WaitUntil(spun);
    }
    const double used = ThreadCpuMs(thread) - before;
    const double spinnerUsed = spinner.CpuMs() - spunBefore;
    return spinnerUsed >= spunMs ? used / spinnerUsed : -1;
}

} // namespace testsupport
