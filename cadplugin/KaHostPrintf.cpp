/*
 * Formats the whole message with the project's own formatter, then prints it through the host.
 */
#include "cadplugin/KaHostPrintf.h"

#include "cadhost/AcedFunctions.h"
#include "core/util/KaNumberText.h"

#include <cstdarg>
#include <string>

void KaHostPrintf(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::wstring text = StringVPrintfShown(format, args);
    va_end(args);
    // Passed as an argument and not as the format, so a percent sign in the text is printed as it
    // is.
    acutPrintf(L"%ls", text.c_str());
}
