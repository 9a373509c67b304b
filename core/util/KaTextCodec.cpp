#include "KaTextCodec.h"

#include <array>
#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

char32_t Sanitized(wchar_t w)
{
    auto c = static_cast<char32_t>(w);
    return (IsSurrogate(c) || c > 0x10FFFF) ? kReplacement : c;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i] and advances i; an invalid sequence yields U+FFFD and consumes
// its longest valid prefix (at least one byte), as the Unicode standard recommends.
char32_t DecodeUtf8(std::string_view text, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(text[i++]);
    if (b0 < 0x80)
        return b0;
    int length = 0;
    char32_t c = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
        if (b0 == 0xE0)
            lo = 0xA0;
        if (b0 == 0xED)
            hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
        if (b0 == 0xF0)
            lo = 0x90;
        if (b0 == 0xF4)
            hi = 0x8F;
    } else {
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        if (i >= text.size())
            return kReplacement;
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < lo || b > hi)
            return kReplacement;
        lo = 0x80;
        hi = 0xBF;
        c = (c << 6) | (b & 0x3F);
        ++i;
    }
    return c;
}

// Windows-1252 0x80..0x9F; 0 marks the five unassigned bytes, which map to the C1 controls as Windows does.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char32_t AnsiToChar(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F) {
        const char16_t mapped = kCp1252High[b - 0x80];
        return mapped ? mapped : b;
    }
    return b;
}

char CharToAnsi(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t k = 0; k < kCp1252High.size(); ++k) {
        const char16_t mapped = kCp1252High[k];
        if ((mapped && mapped == c) || (!mapped && c == 0x80 + k))
            return static_cast<char>(0x80 + k);
    }
    return '?';
}

} // namespace

void KaAssignUtf8(std::wstring& out, std::string_view utf8)
{
    // Sized once, filled in place and cut to the characters decoded: never more than one per byte.
    out.resize(utf8.size());
    wchar_t* const begin = out.data();
    wchar_t* w = begin;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            *w++ = static_cast<wchar_t>(b);
            ++i;
        } else {
            *w++ = static_cast<wchar_t>(DecodeUtf8(utf8, i));
        }
    }
    out.resize(static_cast<std::size_t>(w - begin));
}

std::wstring string2wstring(const std::string& utf8)
{
    std::wstring out;
    KaAssignUtf8(out, utf8);
    return out;
}

std::wstring string2wstring(const char* utf8)
{
    std::wstring out;
    if (utf8)
        KaAssignUtf8(out, utf8);
    return out;
}

std::string wstring2string(const std::wstring& text, bool useAnsi)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t w : text) {
        if (useAnsi)
            out += CharToAnsi(static_cast<char32_t>(w));
        else
            AppendUtf8(out, Sanitized(w));
    }
    return out;
}

std::string wstring2string(const wchar_t* text, bool useAnsi)
{
    return text ? wstring2string(std::wstring(text), useAnsi) : std::string();
}

std::wstring KaAnsiToWide(std::string_view ansi)
{
    std::wstring out;
    out.reserve(ansi.size());
    for (char b : ansi)
        out += static_cast<wchar_t>(AnsiToChar(static_cast<unsigned char>(b)));
    return out;
}

std::u16string KaWideToUtf16(std::wstring_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t w : text) {
        const char32_t c = Sanitized(w);
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::wstring KaUtf16ToWide(std::u16string_view units)
{
    std::wstring out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            out += static_cast<wchar_t>(IsSurrogate(u) ? kReplacement : u);
        }
    }
    return out;
}

std::string KaWideToUtf16Le(std::wstring_view text)
{
    std::string out(2 * KaUtf16Length(text), '\0');
    KaWideToUtf16Le(text, reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

std::size_t KaWideToUtf16Le(std::wstring_view text, unsigned char* out)
{
    unsigned char* at = out;
    const auto put = [&at](char32_t unit) {
        *at++ = static_cast<unsigned char>(unit & 0xFF);
        *at++ = static_cast<unsigned char>(unit >> 8);
    };
    for (wchar_t w : text) {
        const char32_t c = Sanitized(w);
        if (c >= 0x10000) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
    }
    return static_cast<std::size_t>(at - out);
}

std::wstring KaUtf16LeToWide(const void* bytes, std::size_t byteCount)
{
    // Decoded in place, as KaUtf16ToWide decodes the units.
    const auto* p = static_cast<const unsigned char*>(bytes);
    const std::size_t units = byteCount / 2;
    const auto unit = [p](std::size_t i) { return static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8)); };
    std::wstring out(units, L'\0');
    std::size_t size = 0;
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t u = unit(i);
        if (!IsSurrogate(u)) {
            out[size++] = static_cast<wchar_t>(u);
        } else if (u <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            out[size++] = static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else {
            out[size++] = static_cast<wchar_t>(kReplacement);
        }
    }
    out.resize(size);
    return out;
}

std::size_t KaUtf16Length(std::wstring_view text)
{
    std::size_t n = 0;
    for (wchar_t w : text)
        n += Sanitized(w) >= 0x10000 ? 2 : 1;
    return n;
}
