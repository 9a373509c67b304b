#include "cadplugin/KaHostPrintf.h"

#include "cadhost/AcedFunctions.h"
#include "core/util/KaCLocale.h"
#include "core/util/KaStringPrintf.h"

#include <cstdarg>
#include <string>

void KaHostPrintf(const wchar_t* format, ...)
{
    std::wstring text;
    {
        const KaCLocale numbers(LC_NUMERIC, "C");
        va_list args;
        va_start(args, format);
        text = StringVPrintf(format, args);
        va_end(args);
    }
    acutPrintf(L"%ls", text.c_str());
}
