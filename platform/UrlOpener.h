#pragma once
// Opens a web address or document in the user's default program (xdg-open unless a program installs its own).

#include "PlatformExport.h"

#include <functional>
#include <string>

namespace kaplat {

class PLATFORM_API UrlOpener {
public:
    using Opener = std::function<bool(const std::string& url)>;

    // True when the opener could be started; the address is passed as one argument, never through a shell.
    static bool Open(const std::string& url);
    static Opener SetOpener(Opener opener);
};

} // namespace kaplat
