#pragma once
// Facts about the machine and the operating system, from Linux's own sources.

#include "PlatformExport.h"

#include <array>
#include <cstdint>
#include <optional>

namespace kaplat {

class PLATFORM_API SystemFacts {
public:
    struct Memory {
        uint64_t totalPhysical = 0;
        uint64_t availablePhysical = 0;
        uint64_t totalSwap = 0;
        uint64_t availableSwap = 0;
    };
    // The kernel release: "6.1.0-18-amd64" gives 6, 1 and 0.
    struct OsVersion {
        int major = 0;
        int minor = 0;
        int build = 0;
    };

    static int ProcessorCount();
    static Memory MemoryStatus();
    static OsVersion OperatingSystem();
    // Registers EAX, EBX, ECX and EDX of a CPUID leaf; nothing when the processor lacks the leaf or CPUID.
    static std::optional<std::array<uint32_t, 4>> Cpuid(uint32_t leaf, uint32_t subLeaf = 0);
};

} // namespace kaplat
