/*
 * Turns wide strings into the byte form a DXF value can hold, and back again. Encoding works on
 * one character at a time, while decoding runs in passes whose order matters. Both directions
 * share the caret escapes and the \U+ form with four hex digits per UTF-16 unit. Neither reports a
 * failure: a \U+ sequence with a bad digit simply stays in the text as it stands.
 */
#include "cadhost/DxfText.h"

#include "core/util/KaTextCodec.h"

#include <cstdio>

namespace cadhost {
namespace {

void AppendUnit(std::string& out, unsigned unit)
{
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, "\\U+%04X", unit & 0xFFFF);
    out += buffer;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::string EncodeDxfText(std::wstring_view text)
{
    std::string out;
    for (wchar_t c : text) {
        const auto code = static_cast<unsigned long>(c);
        if (code < 0x20) {
            // A line feed, 0x0A, becomes "^J", as 0x0A + 0x40 is 0x4A; decoding subtracts the same
            // 0x40.
            out += '^';
            out += static_cast<char>(code + 0x40);
        } else if (c == L'^') {
            out += "^ ";
        } else if (code < 0x80) {
            out += static_cast<char>(code);
        } else {
            const std::string ansi = wstring2string(std::wstring(1, c), true);
            // A lone "?" here stands for a character the code page lacks: a real question mark is
            // ASCII and took the branch above.
            if (ansi.size() == 1 && ansi != "?") {
                out += ansi;
            } else if (code > 0xFFFF) {
                // Reached where wchar_t is wider than 16 bits. U+1F600 leaves 0xF600, which gives
                // the units D83D and DE00.
                const unsigned long v = code - 0x10000;
                AppendUnit(out, 0xD800 + static_cast<unsigned>(v >> 10));
                AppendUnit(out, 0xDC00 + static_cast<unsigned>(v & 0x3FF));
            } else {
                AppendUnit(out, static_cast<unsigned>(code));
            }
        }
    }
    return out;
}

std::wstring DecodeDxfText(std::string_view bytes, bool utf8)
{
    // First the control-character escapes, then the code page, then the \U+ units (which are ASCII).
    std::string plain;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A caret that ends the input has nothing to escape and is kept.
        if (bytes[i] == '^' && i + 1 < bytes.size()) {
            const char next = bytes[++i];
            plain += next == ' ' ? '^' : static_cast<char>(next - 0x40);
        } else {
            plain += bytes[i];
        }
    }
    const std::wstring wide = utf8 ? string2wstring(plain) : KaAnsiToWide(plain);
    // Units wait here until another character follows, so that both halves of a surrogate pair are
    // converted together.
    std::u16string units;
    std::wstring out;
    auto flush = [&] {
        if (!units.empty()) {
            out += KaUtf16ToWide(units);
            units.clear();
        }
    };
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (wide[i] == L'\\' && i + 6 < wide.size() + 0 && wide[i + 1] == L'U' && wide[i + 2] == L'+') {
            int value = 0;
            bool ok = true;
            for (std::size_t k = 3; k < 7; ++k) {
                const wchar_t c = wide[i + k];
                // The range check must precede the narrowing cast, or U+0141 would be cut to 0x41
                // and pass as the digit A.
                const int digit = c < 0x80 ? HexValue(static_cast<char>(c)) : -1;
                ok = ok && digit >= 0;
                value = value * 16 + digit;
            }
            if (ok) {
                units += static_cast<char16_t>(value);
                i += 6;
                continue;
            }
        }
        flush();
        out += wide[i];
    }
    flush();
    return out;
}

} // namespace cadhost
