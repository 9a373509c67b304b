/*
 * Formats a message into a string, cuts it to kMessageChars and passes it to dbgputs; an empty
 * text is not put out.
 */
#include "core/geometry/KaDbgMessage.h"

#include "core/logging/KaDebugOutput.h"
#include "core/util/KaStringPrintf.h"

#include <string>

namespace {

// Longest message.
constexpr std::size_t kMessageChars = 1500;

} // namespace

void KaDbgVMessage(const char* format, va_list args)
{
    std::string text = StringVPrintf(format, args);
    if (text.size() > kMessageChars)
        text.resize(kMessageChars);
    if (!text.empty())
        dbgputs(text.c_str());
}
