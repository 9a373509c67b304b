#pragma once
// Wide file paths taken apart and joined as text: "/" and "\" both separate, "/" is written.

#include "core/KasoExport.h"

#include <string>

// Replaces the extension of the last element (from its last "."); a new extension without a leading
// "." gets one, an empty one only removes the old.
KASO_API void KaChangeFileExtension(std::wstring& path, const std::wstring& extension);

// The extension of the last element with its dot, or empty.
KASO_API std::wstring KaGetExtension(const std::wstring& path);

// The last element; "." when the path ends with a separator that is not its root.
KASO_API std::wstring KaGetFilename(const std::wstring& path);

// The last element without its extension.
KASO_API std::wstring KaGetFilenameNoExt(const std::wstring& path);

// The path without its last element and the separators in front of it; a root ("/", "C:\") is kept.
KASO_API std::wstring KaGetPath(const std::wstring& path);

// directory and name joined by "/" unless the directory is empty or ends with "/", "\" or ":", or the
// name starts with a separator; an empty name gives the directory.
KASO_API std::wstring KaMakeFilename(const std::wstring& directory, const std::wstring& name);

// The path as the file system takes it: UTF-8 with every "\" turned into "/".
KASO_API std::string KaToNativePath(const std::wstring& path);
