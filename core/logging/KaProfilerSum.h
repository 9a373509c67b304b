#pragma once
// Process-wide seconds per profiler entry name.

#include "core/KasoExport.h"

#include <string>

class KASO_API KaProfilerSum {
public:
    static void Add(const std::wstring& entry, double seconds);
    // Writes every sum, in name order, to the debugger output.
    static void Dump();

private:
    KaProfilerSum() = default;
};
