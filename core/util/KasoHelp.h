#pragma once
// Online help of the library manual: each window holds a KasoHelp with its chapter; the chapter of the
// window made active last is the current one, whose page OpenHelpWebsite shows in the default browser.
// The chapters are process-wide and used from the user-interface thread.

#include "core/KasoExport.h"
#include "core/util/KaHelpChapter.h"
#include "core/util/KasoHelpLang.h"

#include <string>

class KASO_API KasoHelp : public KaHelpChapter {
public:
    // Chapter number of the manual; 0 is none.
    using Chapter = int;

    // Makes chapter current.
    explicit KasoHelp(Chapter chapter);
    // Remove(), then makes chapter this object's chapter and current.
    void ChangeTo(Chapter chapter) { ChangeChapter(chapter); }

    // The current chapter, 0 for none.
    static Chapter GetCurrentChapter();
    // The manual's site for the language (see KaHelpSites).
    static std::wstring GetRoot(KasoHelpLang::Language language);
    // GetRoot followed by the page of the current chapter in that language; the root alone when the chapter
    // has no page. NotSet stands for the default language.
    static std::wstring GetUrl(KasoHelpLang::Language language);
    // Opens GetUrl in the default browser through the platform's URL opener; a failure is only logged.
    static void OpenHelpWebsite(KasoHelpLang::Language language);
};
