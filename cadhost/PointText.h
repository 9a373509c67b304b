#pragma once
// Numbers and points as the command line reads and prints them: "." as decimal point whatever the locale,
// points as "x,y" or "x,y,z".

#include "cadhost/AcGePoint3d.h"
#include "cadhost/CadhostExport.h"

#include <string>

namespace cadhost {

// The whole text (blanks around it allowed) must be the number or point; "x,y" gives z 0.
CADHOST_API bool ParseNumberText(const std::wstring& text, double& value);
CADHOST_API bool ParsePointText(const std::wstring& text, AcGePoint3d& point);
// The shortest text that reads back as the same double.
CADHOST_API std::string FormatNumber(double value);
CADHOST_API std::wstring FormatNumberW(double value);

} // namespace cadhost
