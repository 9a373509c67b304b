#include "KaString.h"

#include "KaStringPrintf.h"
#include "core/util/KaCutToken.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <cwchar>

namespace {

template <class Char>
bool IsTrimChar(Char c)
{
    return c == Char(' ') || c == Char('\n') || c == Char('\r') || c == Char('\t');
}

template <class Char>
Char AsciiLower(Char c)
{
    return (c >= Char('A') && c <= Char('Z')) ? Char(c - Char('A') + Char('a')) : c;
}

template <class Char>
Char AsciiUpper(Char c)
{
    return (c >= Char('a') && c <= Char('z')) ? Char(c - Char('a') + Char('A')) : c;
}

template <class Char>
void LeftTrim(std::basic_string<Char>& text)
{
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), IsTrimChar<Char>));
}

template <class Char>
void RightTrim(std::basic_string<Char>& text)
{
    text.erase(std::find_if_not(text.rbegin(), text.rend(), IsTrimChar<Char>).base(), text.end());
}

template <class Char>
std::ptrdiff_t Pos(std::basic_string_view<Char> text, std::basic_string_view<Char> part)
{
    const auto hit = text.find(part);
    return hit == std::basic_string_view<Char>::npos ? -1 : static_cast<std::ptrdiff_t>(hit);
}

template <class Char>
bool StartsWith(std::basic_string_view<Char> text, std::basic_string_view<Char> prefix)
{
    return !prefix.empty() && text.starts_with(prefix);
}

template <class Char>
std::basic_string<Char> Replace(std::basic_string_view<Char> text, std::basic_string_view<Char> part,
                                std::basic_string_view<Char> replacement)
{
    std::basic_string<Char> result;
    if (part.empty())
        return result.assign(text);
    std::size_t from = 0;
    for (auto hit = text.find(part); hit != text.npos; hit = text.find(part, from)) {
        result.append(text, from, hit - from).append(replacement);
        from = hit + part.size();
    }
    return result.append(text, from);
}

template <class Char>
std::vector<std::basic_string<Char>> Split(std::basic_string_view<Char> text,
                                           std::basic_string_view<Char> delimiters)
{
    std::vector<std::basic_string<Char>> pieces;
    std::size_t from = 0;
    for (;;) {
        const auto end = text.find_first_of(delimiters, from);
        pieces.emplace_back(text.substr(from, end - from));
        if (end == text.npos)
            return pieces;
        from = end + 1;
    }
}

// The first character of the locale's monetary thousands separator, "," when it has none or it cannot be
// decoded.
wchar_t WideSeparator()
{
    const char* separator = std::localeconv()->mon_thousands_sep;
    if (separator == nullptr || *separator == '\0')
        return L',';
    std::mbstate_t state{};
    wchar_t c = 0;
    const std::size_t used = std::mbrtowc(&c, separator, std::strlen(separator), &state);
    return (used == 0 || used > std::strlen(separator)) ? L',' : c;
}

std::string NarrowSeparator()
{
    const char* separator = std::localeconv()->mon_thousands_sep;
    if (separator == nullptr || *separator == '\0')
        return ",";
    std::mbstate_t state{};
    const std::size_t length = std::strlen(separator);
    const std::size_t used = std::mbrlen(separator, length, &state);
    return (used == 0 || used > length) ? std::string(",") : std::string(separator, used);
}

// Inserts the separator between groups of three in the first run of digits.
template <class Char>
std::basic_string<Char> GroupDigits(std::basic_string<Char> text, std::basic_string_view<Char> separator)
{
    const auto isDigit = [](Char c) { return c >= Char('0') && c <= Char('9'); };
    const auto first = std::find_if(text.begin(), text.end(), isDigit);
    const auto begin = static_cast<std::size_t>(first - text.begin());
    const auto end = static_cast<std::size_t>(std::find_if_not(first, text.end(), isDigit) - text.begin());
    for (std::size_t at = end; at > begin + 3; at -= 3)
        text.insert(at - 3, separator);
    return text;
}

} // namespace

bool StringContains(std::string_view text, std::string_view part)
{
    return text.find(part) != text.npos;
}

bool StringContains(std::wstring_view text, std::wstring_view part)
{
    return text.find(part) != text.npos;
}

bool StringContainsNoCase(std::wstring_view text, std::wstring_view part)
{
    std::wstring lowerText(text);
    std::wstring lowerPart(part);
    StringToLower(&lowerText);
    StringToLower(&lowerPart);
    return StringContains(lowerText, lowerPart);
}

std::ptrdiff_t StringPos(std::string_view text, std::string_view part)
{
    return Pos(text, part);
}

std::ptrdiff_t StringPos(std::wstring_view text, std::wstring_view part)
{
    return Pos(text, part);
}

std::size_t StringFrequenzy(std::string_view text, char c)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

std::size_t StringFrequenzy(std::wstring_view text, wchar_t c)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

bool StringStartsWith(std::string_view text, std::string_view prefix)
{
    return StartsWith(text, prefix);
}

bool StringStartsWith(std::wstring_view text, std::wstring_view prefix)
{
    return StartsWith(text, prefix);
}

void StringLeftTrim(std::string* text)
{
    LeftTrim(*text);
}

void StringLeftTrim(std::wstring* text)
{
    LeftTrim(*text);
}

void StringRightTrim(std::string* text)
{
    RightTrim(*text);
}

void StringRightTrim(std::wstring* text)
{
    RightTrim(*text);
}

void StringTrim(std::string* text)
{
    LeftTrim(*text);
    RightTrim(*text);
}

void StringTrim(std::wstring* text)
{
    LeftTrim(*text);
    RightTrim(*text);
}

void StringToLower(std::string* text)
{
    std::transform(text->begin(), text->end(), text->begin(), AsciiLower<char>);
}

void StringToLower(std::wstring* text)
{
    std::transform(text->begin(), text->end(), text->begin(), AsciiLower<wchar_t>);
}

void StringToUpper(std::string* text)
{
    std::transform(text->begin(), text->end(), text->begin(), AsciiUpper<char>);
}

void StringToUpper(std::wstring* text)
{
    std::transform(text->begin(), text->end(), text->begin(), AsciiUpper<wchar_t>);
}

std::string StringReplace(std::string_view text, std::string_view part, std::string_view replacement)
{
    return Replace(text, part, replacement);
}

std::wstring StringReplace(std::wstring_view text, std::wstring_view part, std::wstring_view replacement)
{
    return Replace(text, part, replacement);
}

std::string& StringReplace(std::string* text, std::string_view part, std::string_view replacement)
{
    *text = Replace<char>(*text, part, replacement);
    return *text;
}

std::wstring& StringReplace(std::wstring* text, std::wstring_view part, std::wstring_view replacement)
{
    *text = Replace<wchar_t>(*text, part, replacement);
    return *text;
}

std::vector<std::string> StringSplit(std::string_view text, std::string_view delimiters)
{
    return Split(text, delimiters);
}

std::vector<std::wstring> StringSplit(std::wstring_view text, std::wstring_view delimiters)
{
    return Split(text, delimiters);
}

std::vector<std::wstring> StringSplit(const wchar_t* text, const wchar_t* delimiters)
{
    if (text == nullptr)
        return {};
    return Split(std::wstring_view(text), delimiters == nullptr ? std::wstring_view() : std::wstring_view(delimiters));
}

std::wstring welitoa10(std::uint64_t value)
{
    const wchar_t separator = WideSeparator();
    return GroupDigits(std::to_wstring(value), std::wstring_view(&separator, 1));
}

std::string elitoa10(std::uint64_t value)
{
    return GroupDigits(std::to_string(value), std::string_view(NarrowSeparator()));
}

// The whole value is formatted before grouping, so a fraction that rounds up carries into the integer part.
std::wstring welitoa10(double value, int decimals)
{
    const wchar_t separator = WideSeparator();
    return GroupDigits(StringPrintf(L"%.*f", decimals, value), std::wstring_view(&separator, 1));
}

std::string elitoa10(double value, int decimals)
{
    return GroupDigits(StringPrintf("%.*f", decimals, value), std::string_view(NarrowSeparator()));
}

char* strstok(char* text, const char* delimiters, char quote)
{
    thread_local char* next = nullptr;
    if (text != nullptr)
        next = text;
    const auto isDelimiter = [delimiters](char c) {
        return delimiters != nullptr && std::strchr(delimiters, c) != nullptr;
    };
    return KaCutToken(next, isDelimiter, quote);
}

double RoundValue(double value, double step, int mode)
{
    if (step == 0.0)
        return value;
    if (mode < 0)
        return std::floor(value / step) * step;
    const double magnitude = std::fabs(value);
    const double rounded = mode == 0 ? std::floor((magnitude + step / 2) / step) * step
                                     : std::floor((magnitude + step) / step) * step;
    return value < 0 ? -rounded : rounded;
}

bool IsValidPointer(const void* pointer)
{
    return pointer != nullptr;
}

bool IsInRange(double value, double low, double high)
{
    return low <= value && value <= high;
}
