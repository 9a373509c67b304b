#include "KaProfilerSum.h"

#include "core/logging/KaDebugOutput.h"

#include <map>

namespace {

// The sums; dumped when the library is unloaded.
struct Sums {
    std::map<std::wstring, double> seconds;
    ~Sums() { KaProfilerSum::Dump(); }
};

Sums& TheSums()
{
    static Sums sums;
    return sums;
}

} // namespace

void KaProfilerSum::Add(const std::wstring& entry, double seconds)
{
    TheSums().seconds[entry] += seconds;
}

void KaProfilerSum::Dump()
{
    for (const auto& [entry, seconds] : TheSums().seconds)
        dbgprintf(L"\n%ls: %.6f s", entry.c_str(), seconds);
}
