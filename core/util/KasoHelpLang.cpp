#include "core/util/KasoHelpLang.h"

namespace {

KasoHelpLang::Language& DefaultLanguage()
{
    static KasoHelpLang::Language language = KasoHelpLang::NotSet;
    return language;
}

} // namespace

void KasoHelpLang::SetDefaultLanguage(Language language)
{
    if (language != NotSet)
        DefaultLanguage() = language;
}

KasoHelpLang::Language KasoHelpLang::GetDefaultLanguage() { return DefaultLanguage(); }

KasoHelpLang::Language KasoHelpLang::Effective(Language language) { return language == English ? English : German; }
