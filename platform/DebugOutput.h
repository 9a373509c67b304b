#pragma once
// Debugger output: written to stderr when KASO_DEBUG is set, or to the sink a program or test installs.

#include "PlatformExport.h"

#include <functional>
#include <string>

namespace kaplat {

class PLATFORM_API DebugOutput {
public:
    using Sink = std::function<void(const std::string& utf8)>;

    static void Write(const std::string& utf8);
    // Installs a sink (an empty one restores the default) and returns the one it replaced.
    static Sink SetSink(Sink sink);
};

} // namespace kaplat
