#pragma once
// Reads a point file into a list: a GSI file (".gsi", any letter case) as control points in metres, any other
// as a coordinate file (".coo": number, control digits, x, y, z) with the names, flag words and deviations of
// its ".coo2" partner when that exists.

#include "core/points/KaPointLineProblem.h"
#include "vemotools/VemoToolsExport.h"

#include <string>
#include <vector>

class KaPointList;

// A line of a coordinate file or its partner that gave no point.
struct KaPointFileLine {
    std::wstring file;
    KaPointLineProblem line;
};

// True when the file could be read; its points are appended to list. Each line of a coordinate file, its
// partner or a GSI file that gives no point is added to problems, when given: a coordinate line gives none
// unless it holds every column whole (see KaPointList::ReadFileWhole), a GSI line none whose point number or
// coordinates are no number that fits. When false, error (when given) holds the system's reason (an errno
// value; EISDIR for a folder).
VEMOTOOLS_API bool ReadCooOrGSIFile(const std::wstring& path, KaPointList& list,
                                    std::vector<KaPointFileLine>* problems = nullptr, int* error = nullptr);
