#pragma once
// Something a thread can wait for with Wait::ForAny: an event, or a serial port's readiness.

#include "PlatformExport.h"

#include <cstdint>

namespace kaplat {

// What the wait polls for one object; a negative descriptor polls nothing.
struct PollRequest {
    int fd = -1;
    short events = 0;
    uint64_t token = 0; // handed back to Ready, so the object can tell a stale descriptor
};

class PLATFORM_API Waitable {
public:
    virtual ~Waitable();

    virtual PollRequest Watch() = 0;
    // Called with what poll reported for the request; true when the object is now signalled.
    virtual bool Ready(const PollRequest& request, short revents) = 0;
    // The wait chose this object: take its signal; false when another thread took it first.
    virtual bool Acquire() = 0;
};

} // namespace kaplat
