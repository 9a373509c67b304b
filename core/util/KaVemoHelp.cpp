#include "core/util/KaVemoHelp.h"

#include "core/util/KaHelpChapterStack.h"
#include "core/util/KaHelpSites.h"

namespace {

KaHelpChapterStack& Chapters()
{
    static KaHelpChapterStack chapters;
    return chapters;
}

} // namespace

KaVemoHelp::KaVemoHelp(Chapter chapter) : KaHelpChapter(Chapters(), chapter) {}

KaVemoHelp::Chapter KaVemoHelp::GetCurrentChapter() { return Chapters().Current(); }

std::wstring KaVemoHelp::GetRoot(KasoHelpLang::Language language)
{
    return KaHelpSites::Root(KaHelpSites::MainProgram, language);
}

std::wstring KaVemoHelp::GetUrl(KasoHelpLang::Language language)
{
    return GetRoot(language == KasoHelpLang::NotSet ? KasoHelpLang::GetDefaultLanguage() : language);
}

void KaVemoHelp::OpenHelpWebsite(KasoHelpLang::Language language) { KaHelpSites::Open(GetUrl(language)); }
