#include "KaNumberText.h"

#include "KaStringPrintf.h"

#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cwchar>
#include <locale.h>
#include <new>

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

} // namespace

double KaStrtod(const char* text, char** end)
{
    if (text == nullptr) {
        if (end != nullptr)
            *end = nullptr;
        return 0.0;
    }
    return strtod_l(text, end, CLocale());
}

double KaStrtod(const wchar_t* text, wchar_t** end)
{
    if (text == nullptr) {
        if (end != nullptr)
            *end = nullptr;
        return 0.0;
    }
    return wcstod_l(text, end, CLocale());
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
    return text == nullptr ? 0 : ClampToInt(strtol_l(text, nullptr, 10, CLocale()));
}

int KaAtoi(const wchar_t* text)
{
    return text == nullptr ? 0 : ClampToInt(wcstol_l(text, nullptr, 10, CLocale()));
}

std::string StringPrintfC(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = VPrintfC(format, args);
    va_end(args);
    return text;
}

std::wstring StringPrintfC(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring text = VPrintfC(format, args);
    va_end(args);
    return text;
}
