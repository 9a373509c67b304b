#pragma once
// The root addresses of the help web sites, German and English, of the library manual and of the main
// program: settings in the current user's registry, with built-in defaults; and opening their pages.

#include "core/KasoExport.h"
#include "core/util/KasoHelpLang.h"

#include <string>

class KASO_API KaHelpSites {
public:
    enum Site {
        Library,     // the library manual (KasoHelp)
        MainProgram, // the main program's help (KaVemoHelp)
    };

    // Registry key of the four values; each holds a root address as text.
    static constexpr const char* RegistryKey = "Software\\Dravenko\\KASOPLANUM 10 V9\\Help";
    static const char* ValueName(Site site, KasoHelpLang::Language language);
    static const char* DefaultRoot(Site site, KasoHelpLang::Language language);

    // The stored root of the site in the language (English for English, else German), or the default when
    // none or an empty one is stored; always ending with "/".
    static std::wstring Root(Site site, KasoHelpLang::Language language);

    // Opens a page of a site in the default browser through the platform's URL opener; a failure is
    // logged to the debug output.
    static void Open(const std::wstring& url);
};
