/*
 * Maps characters one for one between cases by fixed code ranges, so the result does not depend on
 * the locale and keeps its length. FoldName, SameName and NameHash share Lower, which is what
 * makes equal names hash alike.
 */
#include "cadhost/NameFold.h"

#include <cstdint>

namespace cadhost {
namespace {

wchar_t Lower(wchar_t c)
{
    // Capitals lie 0x20 below their small letters: 0xDC (Ü) becomes 0xFC (ü). 0xD7 is the
    // multiplication sign and has no case.
    if ((c >= L'A' && c <= L'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<wchar_t>(c + 0x20);
    return c;
}

wchar_t Upper(wchar_t c)
{
    // 0xF7 is the division sign. 0xDF (ß) and 0xFF (ÿ) stay as they are, having no capital in
    // Latin-1.
    if ((c >= L'a' && c <= L'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<wchar_t>(c - 0x20);
    return c;
}

} // namespace

std::wstring FoldName(std::wstring_view name)
{
    std::wstring folded(name);
    for (wchar_t& c : folded)
        c = Lower(c);
    return folded;
}

std::wstring UpperName(std::wstring_view name)
{
    std::wstring upper(name);
    for (wchar_t& c : upper)
        c = Upper(c);
    return upper;
}

bool SameName(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

std::size_t NameHash(std::wstring_view name)
{
    // FNV-1a over the folded characters.
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const wchar_t c : name) {
        hash ^= static_cast<std::uint32_t>(Lower(c));
        hash *= 0x100000001b3u;
    }
    return static_cast<std::size_t>(hash);
}

} // namespace cadhost
