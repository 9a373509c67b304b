#pragma once
// The label of a unit code (eKaUnit) for column titles: bracketed ("[m]") or plain ("m"); empty for 0 and
// "??" for a code without a label.

#include "vemotools/VemoToolsExport.h"

#include <string>

VEMOTOOLS_API std::wstring GetUnitLabel(int unit, bool bracketed);
