#include "core/util/KaVemoHelp.h"

#include "platform/UrlOpener.h"

#include <algorithm>
#include <vector>

namespace {

struct HelpState {
    KaVemoHelp::Chapter current = 0;
    std::vector<KaVemoHelp::Chapter> stack;
};

HelpState& State()
{
    static HelpState state;
    return state;
}

void Activate(KaVemoHelp::Chapter chapter)
{
    HelpState& state = State();
    state.current = chapter;
    if (std::find(state.stack.begin(), state.stack.end(), chapter) == state.stack.end())
        state.stack.push_back(chapter);
}

} // namespace

KaVemoHelp::KaVemoHelp(Chapter chapter) : m_chapter(chapter)
{
    Activate(chapter);
}

KaVemoHelp& KaVemoHelp::operator=(const KaVemoHelp& other)
{
    m_chapter = other.m_chapter;
    return *this;
}

KaVemoHelp::~KaVemoHelp()
{
    Remove();
}

void KaVemoHelp::SetActive()
{
    Activate(m_chapter);
}

void KaVemoHelp::Remove()
{
    HelpState& state = State();
    std::erase(state.stack, m_chapter);
    state.current = state.stack.empty() ? 0 : state.stack.back();
}

KaVemoHelp::Chapter KaVemoHelp::GetCurrentChapter()
{
    return State().current;
}

std::string KaVemoHelp::GetRoot(KasoHelpLang::Language language)
{
    return KasoHelpLang::Resolve(language) == KasoHelpLang::English ? "https://www.kasoplanum.de/kavemo/en/help/"
                                                                    : "https://www.kasoplanum.de/kavemo/de/hilfe/";
}

std::string KaVemoHelp::GetUrl(KasoHelpLang::Language language)
{
    return GetRoot(language);
}

void KaVemoHelp::OpenHelpWebsite(KasoHelpLang::Language language)
{
    kaplat::UrlOpener::Open(GetUrl(language));
}
