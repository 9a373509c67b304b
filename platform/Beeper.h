#pragma once
// The system beeper: a program with sound installs its player; the plain default has none.

#include "PlatformExport.h"

#include <functional>

namespace kaplat {

class PLATFORM_API Beeper {
public:
    using Player = std::function<bool(int frequencyHz, int durationMs)>;

    // True when the beep could be sounded.
    static bool Beep(int frequencyHz, int durationMs);
    static Player SetPlayer(Player player);
};

} // namespace kaplat
