#include "SystemFacts.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace kaplat {

int SystemFacts::ProcessorCount()
{
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

SystemFacts::Memory SystemFacts::MemoryStatus()
{
    Memory memory;
    struct sysinfo info {};
    if (::sysinfo(&info) == 0) {
        const uint64_t unit = info.mem_unit ? info.mem_unit : 1;
        memory.totalPhysical = info.totalram * unit;
        memory.availablePhysical = (info.freeram + info.bufferram) * unit;
        memory.totalSwap = info.totalswap * unit;
        memory.availableSwap = info.freeswap * unit;
    }
    return memory;
}

SystemFacts::OsVersion SystemFacts::OperatingSystem()
{
    OsVersion version;
    struct utsname name {};
    if (::uname(&name) == 0)
        std::sscanf(name.release, "%d.%d.%d", &version.major, &version.minor, &version.build);
    return version;
}

std::optional<std::array<uint32_t, 4>> SystemFacts::Cpuid(uint32_t leaf, uint32_t subLeaf)
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid_count(leaf, subLeaf, &a, &b, &c, &d))
        return std::array<uint32_t, 4>{a, b, c, d};
#else
    (void)leaf;
    (void)subLeaf;
#endif
    return std::nullopt;
}

} // namespace kaplat
