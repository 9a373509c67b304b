#pragma once
// The local date and time of one of a file's times as text.

#include "core/KasoExport.h"

#include <string>

// "%d-%02d-%02d  %02d:%02d:%02d" (year, month, day, hour, minute, second) of the file's last access
// (which 1), last write (2) or creation (any other value; the last write where the file system keeps no
// creation time). Empty when the file cannot be opened for reading or its times cannot be read.
KASO_API std::wstring KaGetFileTimeAsString(const std::wstring& path, int which);
