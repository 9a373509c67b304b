#include "KaNumberText.h"

#include "KaStringPrintf.h"

#include <cassert>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <locale.h>
#include <new>
#include <sys/types.h>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace number_text {
namespace {

locale_t CLocale()
{
    static const locale_t c = [] {
        const locale_t created = newlocale(LC_ALL_MASK, "C", nullptr);
        if (created == nullptr)
            throw std::bad_alloc();
        return created;
    }();
    return c;
}

// Runs the calling thread in the "C" locale for one scope.
class CLocaleScope {
public:
    CLocaleScope()
        : m_previous(uselocale(CLocale()))
    {
    }
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};

int ClampToInt(long value)
{
    if (value < INT_MIN)
        return INT_MIN;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}

template <class Char>
std::basic_string<Char> VPrintfC(const Char* format, va_list args)
{
    const CLocaleScope scope;
    return StringVPrintf(format, args);
}

// One conversion formatted in the "C" locale, with the values its stars take first.
template <class Char, class T>
std::basic_string<Char> Piece(const std::basic_string<Char>& spec, const int* stars, int starCount, T value)
{
    switch (starCount) {
    case 0: return StringPrintfC(spec.c_str(), value);
    case 1: return StringPrintfC(spec.c_str(), stars[0], value);
    default: return StringPrintfC(spec.c_str(), stars[0], stars[1], value);
    }
}

// A number whose digits are all 0, with a minus before them.
template <class Char>
bool IsNegativeZero(const std::basic_string<Char>& text)
{
    bool minus = false;
    bool zero = false;
    for (const Char c : text) {
        if (c == Char('-'))
            minus = true;
        else if (c == Char('0'))
            zero = true;
        else if (c >= Char('1') && c <= Char('9'))
            return false;
    }
    return minus && zero;
}

// A floating-point conversion, shown as the same conversion of 0 when it would show a minus before zeros.
template <class Char, class T>
std::basic_string<Char> ShownPiece(const std::basic_string<Char>& spec, const int* stars, int starCount, T value)
{
    std::basic_string<Char> piece = Piece(spec, stars, starCount, value);
    if (IsNegativeZero(piece))
        piece = Piece(spec, stars, starCount, T(0));
    return piece;
}

// The length modifiers of a conversion.
enum class Length { Default, Char, Short, Long, LongLong, LongDouble, Max, Size, Difference };

// The signed and the unsigned type that an integer conversion of one length takes.
template <class Signed, class Unsigned>
struct TypePair {};

template <class Char>
std::basic_string<Char> VPrintfShown(const Char* format, va_list args)
{
    const int callerErrno = errno;
    std::basic_string<Char> text;
    const Char* at = format;
    while (*at != 0) {
        if (*at != Char('%')) {
            text += *at++;
            continue;
        }
        const Char* const start = at++;
        if (*at == Char('%')) {
            text += Char('%');
            ++at;
            continue;
        }
        while (*at == Char('-') || *at == Char('+') || *at == Char(' ') || *at == Char('#') || *at == Char('0') ||
               *at == Char('\''))
            ++at;
        int stars[2] = {0, 0};
        int starCount = 0;
        const auto widthOrPrecision = [&] {
            if (*at == Char('*')) {
                stars[starCount++] = va_arg(args, int);
                ++at;
            }
            while (*at >= Char('0') && *at <= Char('9'))
                ++at;
        };
        widthOrPrecision();
        if (*at == Char('.')) {
            ++at;
            widthOrPrecision();
        }
        Length length = Length::Default;
        if (*at == Char('h')) {
            ++at;
            length = *at == Char('h') ? (++at, Length::Char) : Length::Short;
        } else if (*at == Char('l')) {
            ++at;
            length = *at == Char('l') ? (++at, Length::LongLong) : Length::Long;
        } else if (*at == Char('L') || *at == Char('q')) {
            ++at;
            length = Length::LongDouble;
        } else if (*at == Char('j') || *at == Char('z') || *at == Char('t')) {
            length = *at == Char('j') ? Length::Max : *at == Char('z') ? Length::Size : Length::Difference;
            ++at;
        }
        const Char conversion = *at;
        if (conversion == 0)
            break;
        ++at;
        const std::basic_string<Char> spec(start, at);
        // An integer conversion takes the signed or the unsigned type of its length.
        const bool isSigned = conversion == Char('d') || conversion == Char('i');
        const auto integer = [&]<class Signed, class Unsigned>(TypePair<Signed, Unsigned>) {
            if (isSigned)
                text += Piece(spec, stars, starCount, va_arg(args, Signed));
            else
                text += Piece(spec, stars, starCount, va_arg(args, Unsigned));
        };
        switch (conversion) {
        case Char('d'):
        case Char('i'):
        case Char('u'):
        case Char('o'):
        case Char('x'):
        case Char('X'):
            switch (length) {
            case Length::Long: integer(TypePair<long, unsigned long>()); break;
            case Length::LongLong: integer(TypePair<long long, unsigned long long>()); break;
            case Length::Max: integer(TypePair<std::intmax_t, std::uintmax_t>()); break;
            case Length::Size: integer(TypePair<ssize_t, std::size_t>()); break;
            case Length::Difference: integer(TypePair<std::ptrdiff_t, std::size_t>()); break;
            default: integer(TypePair<int, unsigned>()); break;
            }
            break;
        case Char('c'):
            if (length == Length::Long)
                text += Piece(spec, stars, starCount, va_arg(args, wint_t));
            else
                text += Piece(spec, stars, starCount, va_arg(args, int));
            break;
        case Char('s'):
            if (length == Length::Long)
                text += Piece(spec, stars, starCount, va_arg(args, const wchar_t*));
            else
                text += Piece(spec, stars, starCount, va_arg(args, const char*));
            break;
        case Char('p'): text += Piece(spec, stars, starCount, va_arg(args, void*)); break;
        case Char('f'):
        case Char('F'):
        case Char('e'):
        case Char('E'):
        case Char('g'):
        case Char('G'):
        case Char('a'):
        case Char('A'):
            if (length == Length::LongDouble)
                text += ShownPiece(spec, stars, starCount, va_arg(args, long double));
            else
                text += ShownPiece(spec, stars, starCount, va_arg(args, double));
            break;
        case Char('m'):
            errno = callerErrno;
            text += StringPrintfC(spec.c_str());
            break;
        default:
            // %n and anything unknown: no shown text asks for it.
            assert(false && "unsupported conversion");
            text += spec;
            break;
        }
    }
    return text;
}

} // namespace
} // namespace number_text

double KaStrtod(const char* text, char** end)
{
    if (text == nullptr) {
        if (end != nullptr)
            *end = nullptr;
        return 0.0;
    }
    return strtod_l(text, end, number_text::CLocale());
}

double KaStrtod(const wchar_t* text, wchar_t** end)
{
    if (text == nullptr) {
        if (end != nullptr)
            *end = nullptr;
        return 0.0;
    }
    return wcstod_l(text, end, number_text::CLocale());
}

double KaAtof(const char* text)
{
    return KaStrtod(text, nullptr);
}

double KaAtof(const wchar_t* text)
{
    return KaStrtod(text, nullptr);
}

int KaAtoi(const char* text)
{
    return text == nullptr ? 0 : number_text::ClampToInt(strtol_l(text, nullptr, 10, number_text::CLocale()));
}

int KaAtoi(const wchar_t* text)
{
    return text == nullptr ? 0 : number_text::ClampToInt(wcstol_l(text, nullptr, 10, number_text::CLocale()));
}

std::string StringPrintfC(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = number_text::VPrintfC(format, args);
    va_end(args);
    return text;
}

std::wstring StringPrintfC(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring text = number_text::VPrintfC(format, args);
    va_end(args);
    return text;
}

std::string StringPrintfShown(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = number_text::VPrintfShown(format, args);
    va_end(args);
    return text;
}

std::wstring StringPrintfShown(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring text = StringVPrintfShown(format, args);
    va_end(args);
    return text;
}

std::wstring StringVPrintfShown(const wchar_t* format, va_list args)
{
    return number_text::VPrintfShown(format, args);
}

double KaShownGon(double gon, int decimals)
{
    constexpr double kTurnGon = 400;
    if (!std::isfinite(gon))
        return gon;
    double reduced = std::fmod(gon, kTurnGon);
    if (reduced < 0)
        reduced += kTurnGon;
    // Compared as printf rounds it.
    if (KaAtof(StringPrintfC("%.*f", decimals, reduced).c_str()) >= kTurnGon)
        reduced = 0;
    return reduced;
}
