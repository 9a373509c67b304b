#pragma once
// The processor time one thread has used, for tests that a waiting thread does not spin.

#include <pthread.h>
#include <time.h>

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

} // namespace testsupport
