/*
 * Prints a host status as one command-line message and hands it back, so a call can be wrapped in
 * it without losing its result.
 */
#include "cadplugin/KaHostErrorText.h"

#include "cadhost/AcedFunctions.h"

#include <string>

Acad::ErrorStatus KaHostErrorText(Acad::ErrorStatus status, const wchar_t* context, bool always)
{
    if (status == Acad::eOk && !always)
        return status;
    const std::wstring enumerator = acadErrorStatusText(status);
    // The prefix is added only to real names: "eInvalidInput" becomes "Acad::eInvalidInput".
    const std::wstring name = enumerator == L"eUnknown" ? L"Unknown Acad Error" : L"Acad::" + enumerator;
    if (context)
        acutPrintf(L"AutoCAD ERROR: %d - %ls : %ls\n", static_cast<int>(status), name.c_str(), context);
    else
        acutPrintf(L"AutoCAD ERROR: %d - %ls\n", static_cast<int>(status), name.c_str());
    return status;
}
