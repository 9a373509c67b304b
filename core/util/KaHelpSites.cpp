#include "core/util/KaHelpSites.h"

#include "core/logging/KaDebugOutput.h"
#include "core/util/KaTextCodec.h"
#include "platform/UrlOpener.h"
#include "platform/Registry.h"

namespace {

bool IsEnglish(KasoHelpLang::Language language) { return KasoHelpLang::Effective(language) == KasoHelpLang::English; }

} // namespace

const char* KaHelpSites::ValueName(Site site, KasoHelpLang::Language language)
{
    if (site == Library)
        return IsEnglish(language) ? "KasoRootEnglish" : "KasoRootGerman";
    return IsEnglish(language) ? "KaVemoRootEnglish" : "KaVemoRootGerman";
}

const char* KaHelpSites::DefaultRoot(Site site, KasoHelpLang::Language language)
{
    if (site == Library)
        return IsEnglish(language) ? "https://help.dravenko.de/kasoplanum/en/" : "https://help.dravenko.de/kasoplanum/de/";
    return IsEnglish(language) ? "https://help.dravenko.de/kavemo/en/" : "https://help.dravenko.de/kavemo/de/";
}

std::wstring KaHelpSites::Root(Site site, KasoHelpLang::Language language)
{
    std::string root = kaplat::Registry::GetText(RegistryKey, ValueName(site, language)).value_or("");
    if (root.empty())
        root = DefaultRoot(site, language);
    if (root.back() != '/')
        root += '/';
    return string2wstring(root);
}

void KaHelpSites::Open(const std::wstring& url)
{
    const std::string address = wstring2string(url);
    if (!kaplat::UrlOpener::Open(address))
        dbgprintf("The help page %s could not be opened.\n", address.c_str());
}
