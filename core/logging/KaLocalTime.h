#pragma once
// The local calendar time that log stamps read; tests put a source of their own in its place.

#include "core/KasoExport.h"

#include <ctime>
#include <functional>

class KASO_API KaLocalTime {
public:
    using Source = std::function<std::tm()>;

    static std::tm Now();

    // Installs source in place of the system's local time (an empty source restores it) and returns the
    // source it replaced.
    static Source SetSource(Source source);
};
