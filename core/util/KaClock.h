#pragma once
// The monotonic clock that stopwatches read; tests put a clock of their own in its place.

#include "core/KasoExport.h"

#include <chrono>
#include <functional>

class KASO_API KaClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Source = std::function<TimePoint()>;

    static TimePoint Now();

    // Installs source in place of std::chrono::steady_clock (an empty source restores it) and returns
    // the source it replaced.
    static Source SetSource(Source source);
};
