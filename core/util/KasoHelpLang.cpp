#include "core/util/KasoHelpLang.h"

#include <atomic>

namespace {

std::atomic<int>& DefaultLanguage()
{
    static std::atomic<int> language{KasoHelpLang::NotSet};
    return language;
}

} // namespace

void KasoHelpLang::SetDefaultLanguage(Language language)
{
    if (language != NotSet)
        DefaultLanguage() = language;
}

KasoHelpLang::Language KasoHelpLang::GetDefaultLanguage()
{
    return static_cast<Language>(DefaultLanguage().load());
}

KasoHelpLang::Language KasoHelpLang::Resolve(Language language)
{
    if (language == NotSet)
        language = GetDefaultLanguage();
    return language == English ? English : German;
}
