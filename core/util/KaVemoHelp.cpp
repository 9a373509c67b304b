#include "core/util/KaVemoHelp.h"

#include "core/util/KaHelpChapters.h"
#include "core/util/KaHelpSites.h"

namespace {

KaHelpChapters& Chapters()
{
    static KaHelpChapters chapters;
    return chapters;
}

} // namespace

KaVemoHelp::KaVemoHelp(Chapter chapter) : m_chapter(chapter) { Chapters().Activate(chapter); }

KaVemoHelp::KaVemoHelp(const KaVemoHelp& other) = default;

KaVemoHelp& KaVemoHelp::operator=(const KaVemoHelp& other) = default;

KaVemoHelp::~KaVemoHelp() { Remove(); }

void KaVemoHelp::SetActive() { Chapters().Activate(m_chapter); }

void KaVemoHelp::Remove() { Chapters().Remove(m_chapter); }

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
