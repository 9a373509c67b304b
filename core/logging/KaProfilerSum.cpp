#include "KaProfilerSum.h"

#include "core/logging/KaDebugOutput.h"

#include <map>
#include <mutex>

namespace {

// Unloading writes nothing: the debugger output's sink may already be gone by then.
struct Sums {
    std::mutex mutex;
    std::map<std::wstring, double> seconds;
};

Sums& TheSums()
{
    static Sums sums;
    return sums;
}

} // namespace

void KaProfilerSum::Add(const std::wstring& entry, double seconds)
{
    Sums& sums = TheSums();
    const std::lock_guard lock(sums.mutex);
    sums.seconds[entry] += seconds;
}

void KaProfilerSum::Dump()
{
    Sums& sums = TheSums();
    const std::lock_guard lock(sums.mutex);
    for (const auto& [entry, seconds] : sums.seconds)
        dbgprintf(L"\n%ls: %.6f s", entry.c_str(), seconds);
}
