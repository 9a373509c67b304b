#include "core/objects/KaNameEquals.h"

#include <locale.h>
#include <wctype.h>

namespace {

// Case mapping of the full character set, whatever locale the process has chosen; plain ASCII when the
// C.UTF-8 locale is missing.
wint_t FoldCase(wchar_t c)
{
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (utf8)
        return towlower_l(static_cast<wint_t>(c), utf8);
    return (c >= L'A' && c <= L'Z') ? static_cast<wint_t>(c - L'A' + L'a') : static_cast<wint_t>(c);
}

} // namespace

bool KaNameEquals(std::wstring_view a, std::wstring_view b, bool exact)
{
    if (a.size() != b.size())
        return false;
    if (exact)
        return a == b;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    }
    return true;
}

std::wstring KaNameFolded(std::wstring_view name)
{
    std::wstring folded(name);
    for (wchar_t& c : folded)
        c = static_cast<wchar_t>(FoldCase(c));
    return folded;
}
