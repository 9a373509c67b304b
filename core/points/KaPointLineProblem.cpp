#include "core/points/KaPointLineProblem.h"

#include "core/util/KaTextCodec.h"

#include <algorithm>

namespace {

// The text as the user reads it (UTF-8, else Windows-1252): control characters (tabs) as blanks, "…" where
// it was cut.
std::wstring Shown(const std::string& text, bool cut)
{
    std::wstring shown = string2wstring(text);
    if (wstring2string(shown) != text)
        shown = KaAnsiToWide(text);
    std::replace_if(shown.begin(), shown.end(), [](wchar_t c) { return c < L' ' || c == 0x7F; }, L' ');
    return cut ? shown + L"\u2026" : shown;
}

} // namespace

void KaPointLineProblem::SetText(std::string_view whole)
{
    cut = whole.size() > kTextSize;
    std::size_t size = std::min(whole.size(), kTextSize);
    // Not between the bytes of a UTF-8 character.
    while (cut && size > 0 && (static_cast<unsigned char>(whole[size]) & 0xC0) == 0x80)
        --size;
    text.assign(whole.substr(0, size));
}

std::wstring KaPointLineProblem::ShownText() const
{
    return Shown(text, cut);
}
