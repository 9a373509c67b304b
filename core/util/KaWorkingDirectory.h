#pragma once
// Probing the current directory for writing and moving to a writable one.

#include "core/KasoExport.h"

#include <string>

// True when a probe file "KasotestWrite.txt" can be written in the current directory and read back.
// The probe is created anew and deleted; a file of that name that already exists is left alone and
// the probe is made under a unique name beside it.
KASO_API bool IsCurrentPathWriteable();

// True at once when the current directory is writable; else moves to the user's temporary folder and
// probes there.
KASO_API bool SetCurrentPathToWriteAblePath();

// Makes path (UTF-8 or wide) the current directory, then moves to the temporary folder when the result
// is not writable. A failed change is not reported.
KASO_API void SetCurrentPathTo(const std::string& path);
KASO_API void SetCurrentPathTo(const std::wstring& path);
