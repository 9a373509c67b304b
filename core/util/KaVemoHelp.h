#pragma once
// The main program's online help: the help chapter of the window that is active, kept for the whole process,
// and the help web site, which opens in the default browser. A window holds a help object for its chapter
// and makes it active when it becomes active; when the object goes, the chapter before it is current again.
// Used on the user-interface thread.

#include "core/KasoExport.h"
#include "core/util/KasoHelpLang.h"

#include <string>

class KASO_API KaVemoHelp {
public:
    using Chapter = int;

    // Makes the chapter current and puts it on the chapter stack (once).
    explicit KaVemoHelp(Chapter chapter);
    // Copies take the chapter only.
    KaVemoHelp(const KaVemoHelp& other) : m_chapter(other.m_chapter) {}
    KaVemoHelp& operator=(const KaVemoHelp& other);
    virtual ~KaVemoHelp();

    Chapter GetChapter() const { return m_chapter; }
    void SetActive();
    // Takes the chapter off the stack; the top of the stack becomes current, 0 when it is empty.
    void Remove();

    // The chapter of the active window, 0 for none.
    static Chapter GetCurrentChapter();
    // The root address of the help site (German unless English is asked), ending with '/'.
    static std::string GetRoot(KasoHelpLang::Language language);
    // The page of the current chapter: the main program's help has no page per chapter, so its site root.
    static std::string GetUrl(KasoHelpLang::Language language);
    // Opens GetUrl in the default browser; nothing is reported.
    static void OpenHelpWebsite(KasoHelpLang::Language language);

private:
    Chapter m_chapter;
};
