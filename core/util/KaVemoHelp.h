#pragma once
// Online help of the main program: each page holds a KaVemoHelp with its chapter, kept apart from the
// library manual's chapters (see KasoHelp). The main program's site has no chapter pages, so the help of
// every chapter opens the site's start page.

#include "core/KasoExport.h"
#include "core/util/KaHelpChapter.h"
#include "core/util/KasoHelpLang.h"

#include <string>

class KASO_API KaVemoHelp : public KaHelpChapter {
public:
    // Chapter number of the main program's help; 0 is none.
    using Chapter = int;

    // Makes chapter current.
    explicit KaVemoHelp(Chapter chapter);

    // The current chapter, 0 for none.
    static Chapter GetCurrentChapter();
    // The main program's site for the language (see KaHelpSites).
    static std::wstring GetRoot(KasoHelpLang::Language language);
    // The site's root for the language; NotSet stands for the default language.
    static std::wstring GetUrl(KasoHelpLang::Language language);
    // Opens GetUrl in the default browser through the platform's URL opener; a failure is only logged.
    static void OpenHelpWebsite(KasoHelpLang::Language language);
};
