#include "KaDebugOutput.h"

#include "core/util/KaStringPrintf.h"
#include "core/util/KaTextCodec.h"
#include "platform/DebugOutput.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <string>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace ka_debug_output {
namespace {

// Buffer size of one formatted text, including the terminator.
constexpr std::size_t kBufferSize = 9500;

// Cuts UTF-8 text to the buffer without splitting a character.
void Cut(std::string* text)
{
    if (text->size() < kBufferSize)
        return;
    std::size_t size = kBufferSize - 1;
    while (size > 0 && (static_cast<unsigned char>((*text)[size]) & 0xC0) == 0x80)
        --size;
    text->resize(size);
}

void Cut(std::wstring* text)
{
    if (text->size() >= kBufferSize)
        text->resize(kBufferSize - 1);
}

bool FormatFails(const char* format, va_list args)
{
    return std::vsnprintf(nullptr, 0, format, args) < 0;
}

// An empty result is an error unless the format yields nothing.
bool FormatFails(const wchar_t* format, va_list args)
{
    wchar_t none[1];
    return std::vswprintf(none, 1, format, args) < 0;
}

template <class Char>
int Print(const Char* format, va_list args)
{
    if (!format)
        return -1;
    va_list pass;
    va_copy(pass, args);
    std::basic_string<Char> text = StringVPrintf(format, pass);
    va_end(pass);
    int result = 0;
    if (text.empty()) {
        va_copy(pass, args);
        if (FormatFails(format, pass))
            result = -1;
        va_end(pass);
    }
    Cut(&text);
    if (result == 0)
        result = static_cast<int>(text.size());
    dbgputs(text.c_str());
    return result;
}

} // namespace
} // namespace ka_debug_output

int dbgprintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = ka_debug_output::Print(format, args);
    va_end(args);
    return result;
}

int dbgprintf(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = ka_debug_output::Print(format, args);
    va_end(args);
    return result;
}

void dbgputs(const char* text)
{
    kaplat::DebugOutput::Write(text ? text : "");
}

void dbgputs(const wchar_t* text)
{
    kaplat::DebugOutput::Write(wstring2string(text));
}
