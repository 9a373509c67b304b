#pragma once
// What the offline page says about the parts of a raw-data file it could not read: one line for each problem,
// at most a screenful, then how many more there were.

#include "app/instrument/KaVemoMathOfflineReader.h"

#include <string>
#include <vector>

class KaOfflineProblemText {
public:
    // Lines listed before the rest is only counted.
    static constexpr std::size_t kMaxLines = 12;

    // The message for the file; empty when there is no problem.
    static std::wstring Text(const std::wstring& path, const std::vector<KaVemoMathOfflineReader::Problem>& problems);
};
