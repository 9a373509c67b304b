#pragma once
// Waits for the first of several events or ports to be signalled, with a time-out.

#include "PlatformExport.h"
#include "Waitable.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace kaplat {

struct WaitResult {
    enum class Kind { Signalled, TimedOut, Failed };
    Kind kind = Kind::Failed;
    int index = -1; // the signalled object
    int error = 0;  // errno value of a failure
};

class PLATFORM_API Wait {
public:
    static constexpr uint32_t Infinite = 0xFFFFFFFF;
    static constexpr std::size_t MaxObjects = 64;

    // When several objects are signalled the lowest index wins, and only its signal is taken.
    // A null object, an empty list or more than MaxObjects fail with EINVAL.
    static WaitResult ForAny(std::span<Waitable* const> objects, uint32_t timeoutMs);
    static WaitResult ForAny(std::initializer_list<Waitable*> objects, uint32_t timeoutMs);
};

} // namespace kaplat
