#pragma once
// One entry of a folder listing: a file, a folder or the ".." entry that leads one folder up.

#include "core/KasoExport.h"

#include <cstdint>
#include <string>

struct KASO_API CFileNode {
    enum Kind : std::uint8_t {
        File = 0,
        Folder = 1,
        UpFolder = 2,
    };

    // A full path, a bare file name, or ".." for the up entry.
    std::wstring name;
    Kind kind = File;
    // Bytes; 0 for folders.
    std::uint64_t size = 0;
    // Last write, in 100-nanosecond steps since 1601-01-01 UTC (the Windows FILETIME).
    std::uint64_t lastWriteTime = 0;

    // Makes this the up entry: name "..", kind UpFolder.
    void SetUpFolder();

    bool operator==(const CFileNode& other) const = default;
    // Folders and the up entry before files; within each group by name, comparing UTF-16 units exactly
    // (case-sensitive, a prefix first).
    bool operator<(const CFileNode& other) const;
};
