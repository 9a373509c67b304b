/*
 * Builds the list behind the language setting and stores the user's pick. The constructor puts the
 * built-in German entry at index 0, adds the modules found, then maps the stored key to an index.
 * Choose goes the other way, from index to key.
 */
#include "app/ui/settings/KaLanguageChoice.h"

#include "app/ui/text/KaVemoStrings.h"
#include "core/util/KaTextCodec.h"
#include "langres/KaLanguageModule.h"
#include "langres/KaStringTable.h"

#include <algorithm>
#include <cwctype>

namespace language_choice {
namespace {

// The four-iterator std::equal also compares the lengths, so "en" does not match "eng", while "EN"
// matches "en".
bool SameKey(const std::wstring& a, const std::wstring& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

} // namespace
} // namespace language_choice

KaLanguageChoice::KaLanguageChoice(const std::wstring& moduleName)
{
    const char* german = KaVemoBuiltInStrings().Find(kStrLanguageName);
    m_languages.push_back({german ? string2wstring(german) : std::wstring(), {}});
    std::vector<std::wstring> names;
    std::vector<std::wstring> keys;
    EnumLanguageModules(names, keys, moduleName, kStrLanguageName);
    // Names and keys are paired by position; the shorter list sets the end.
    for (std::size_t i = 0; i < names.size() && i < keys.size(); ++i)
        m_languages.push_back({names[i], keys[i]});
    if (!HasLanguageSetting())
        return;
    // A language whose module is missing is not offered: the program runs in German then.
    const std::wstring chosen = GetLanguageSetting();
    // The search starts behind German. A hit on the second module gives index 2, and no hit gives
    // 0.
    const auto found = std::find_if(m_languages.begin() + 1, m_languages.end(), [&](const Language& language) {
        return language_choice::SameKey(language.key, chosen);
    });
    m_chosen = found == m_languages.end() ? 0 : static_cast<int>(found - m_languages.begin());
}

bool KaLanguageChoice::Choose(int index)
{
    if (index < 0 || index >= static_cast<int>(m_languages.size()))
        return false;
    if (!SaveLanguageSetting(m_languages[static_cast<std::size_t>(index)].key))
        return false;
    // Set only after the registry write, so a failed save leaves the old choice in place.
    m_chosen = index;
    return true;
}
