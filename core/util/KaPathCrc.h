#pragma once
// Names derived from the folder of a path by its CRC-32, so that all files of one folder share them.

#include "core/KasoExport.h"

#include <string>

// Eight upper-case hexadecimal digits: CRC-32 of the path's folder elements concatenated without
// separators, as UTF-16LE bytes; "00000000" for a path without a separator.
KASO_API std::wstring GetPathCRC(const std::wstring& path);

// base + "_" + GetPathCRC(path).
KASO_API std::wstring MakePathCrcDir(const std::wstring& base, const std::wstring& path);

// outputDirectory / (prefix + "_" + GetPathCRC(path)) / file name of path, joined as KaMakeFilename does.
KASO_API std::wstring MakeOutputPathCRCFilename(const std::wstring& outputDirectory, const std::wstring& prefix,
                                                const std::wstring& path);
