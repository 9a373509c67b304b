#pragma once
// Finding and opening files named by wide or UTF-8 paths, tolerant of the letter case of the file name.

#include "core/KasoExport.h"

#include <cstdio>
#include <string>

// The native path of path (see KaToNativePath). When nothing exists there, but the folder holds exactly
// one entry whose name differs from the last element only in letter case (ASCII and Latin-1), that
// entry's path instead.
KASO_API std::string KaResolvePathNoCase(const std::wstring& path);

// True when path names an existing file or directory; false when its status cannot be determined.
KASO_API bool KaExistFile(const std::wstring& path);

// fopen of a UTF-8 name with a C runtime mode; modes that read ("r", "r+") find the file as
// KaResolvePathNoCase does. Null for a null name or mode or when the file cannot be opened.
KASO_API std::FILE* KaOpenFileUtf8(const char* name, const char* mode);
