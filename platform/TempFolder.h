#pragma once
// The user's temporary folder, as the system reports it.

#include "PlatformExport.h"

#include <string>

namespace kaplat {

class PLATFORM_API TempFolder {
public:
    // The folder ($TMPDIR, else /tmp) with a trailing '/'.
    static std::string Path();
};

} // namespace kaplat
