#include "KaStringPrintf.h"

#include "KaCLocale.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <new>
#include <optional>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace string_printf {
namespace {

constexpr std::size_t kStackChars = 1024;

// One formatting attempt; on failure errno tells why. Every pass starts with the caller's errno, which
// %m prints.
std::optional<std::string> TryFormat(const char* format, va_list args)
{
    const int callerErrno = errno;
    char stack[kStackChars];
    va_list pass;
    va_copy(pass, args);
    const int needed = std::vsnprintf(stack, sizeof stack, format, pass);
    va_end(pass);
    if (needed < 0)
        return std::nullopt;
    if (static_cast<std::size_t>(needed) < kStackChars)
        return std::string(stack, static_cast<std::size_t>(needed));

    std::string text(static_cast<std::size_t>(needed), '\0');
    va_copy(pass, args);
    errno = callerErrno;
    const int written = std::vsnprintf(text.data(), text.size() + 1, format, pass);
    va_end(pass);
    if (written < 0 || written > needed)
        return std::nullopt;
    text.resize(static_cast<std::size_t>(written));
    return text;
}

std::optional<std::wstring> TryFormat(const wchar_t* format, va_list args)
{
    const int callerErrno = errno;
    wchar_t stack[kStackChars];
    va_list pass;
    va_copy(pass, args);
    int written = std::vswprintf(stack, kStackChars, format, pass);
    va_end(pass);
    if (written >= 0)
        return std::wstring(stack, static_cast<std::size_t>(written));

    // vswprintf fails the same way for a full buffer and for an error; a memory stream takes any length.
    wchar_t* buffer = nullptr;
    std::size_t size = 0;
    FILE* stream = open_wmemstream(&buffer, &size);
    if (stream == nullptr)
        throw std::bad_alloc();
    va_copy(pass, args);
    errno = callerErrno;
    written = std::vfwprintf(stream, format, pass);
    const int error = errno;
    va_end(pass);
    std::fclose(stream);
    const std::unique_ptr<wchar_t, decltype(&std::free)> owned(buffer, &std::free);
    if (written < 0) {
        errno = error;
        return std::nullopt;
    }
    return std::wstring(owned.get(), size);
}

template <class Char>
std::basic_string<Char> Format(const Char* format, va_list args)
{
    const int callerErrno = errno;
    auto text = TryFormat(format, args);
    if (!text && errno == EILSEQ) {
        // The thread's character set cannot convert the text (the "C" locale has ASCII only): use UTF-8.
        const KaCLocale utf8(LC_CTYPE, "C.UTF-8");
        errno = callerErrno;
        text = TryFormat(format, args);
    }
    errno = callerErrno;
    return text ? *std::move(text) : std::basic_string<Char>();
}

} // namespace
} // namespace string_printf

std::string StringVPrintf(const char* format, va_list args)
{
    return string_printf::Format(format, args);
}

std::wstring StringVPrintf(const wchar_t* format, va_list args)
{
    return string_printf::Format(format, args);
}

std::string StringPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = StringVPrintf(format, args);
    va_end(args);
    return text;
}

std::wstring StringPrintf(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring text = StringVPrintf(format, args);
    va_end(args);
    return text;
}
