#pragma once
// 8-bit text file opened for appending, starting with a small time-stamped header.

#include "core/KasoExport.h"

#include <fstream>
#include <string>

class KASO_API KaLogfile : public std::fstream {
public:
    KaLogfile() = default;
    // On failure the stream is left in the fail state.
    explicit KaLogfile(const std::wstring& name);
    ~KaLogfile() override = default;

    void OpenFile(const std::wstring& name);
    // A line of 132 '/', "//  " and the local time, then "//  " for the owner's first text.
    void WriteSmallHeader();
};
