#include "vemotools/KaUnitLabel.h"

#include <iterator>

std::wstring GetUnitLabel(int unit, bool bracketed)
{
    static const wchar_t* const kLabels[] = {L"", L"mm", L"cm", L"m", L"\u00b5m", L"ft", L"in", L"Pixel", nullptr, L"rad",
                                             L"\u00b0", L"gon"};
    const wchar_t* label = unit >= 0 && unit < int(std::size(kLabels)) ? kLabels[unit] : nullptr;
    if (!label)
        return L"??";
    if (!*label || !bracketed)
        return label;
    return L"[" + std::wstring(label) + L"]";
}
