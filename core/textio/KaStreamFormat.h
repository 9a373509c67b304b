#pragma once
// Column manipulators of the block text writer: alignment, precision and widths. A width applies to the
// next item only; alignment and precision stay.

#include "core/KasoExport.h"

#include <ostream>

KASO_API std::ostream& left(std::ostream& os);
KASO_API std::ostream& right(std::ostream& os);

KASO_API std::ostream& p4(std::ostream& os);
KASO_API std::ostream& p6(std::ostream& os);
KASO_API std::ostream& p8(std::ostream& os);
KASO_API std::ostream& p10(std::ostream& os);
KASO_API std::ostream& p16(std::ostream& os);

// Width as named, left-aligned.
KASO_API std::ostream& s2(std::ostream& os);
KASO_API std::ostream& s4(std::ostream& os);
KASO_API std::ostream& s8(std::ostream& os);
KASO_API std::ostream& s10(std::ostream& os);
KASO_API std::ostream& s12(std::ostream& os);
KASO_API std::ostream& s14(std::ostream& os);
KASO_API std::ostream& s16(std::ostream& os);
KASO_API std::ostream& s20(std::ostream& os);
KASO_API std::ostream& s30(std::ostream& os);
KASO_API std::ostream& s34(std::ostream& os);

// One blank, then a right-aligned column of width 4, 5, 8, 10, 12, 16, 18, 21 and 24: from w6 on the
// width is not the one in the name.
KASO_API std::ostream& w4(std::ostream& os);
KASO_API std::ostream& w5(std::ostream& os);
KASO_API std::ostream& w6(std::ostream& os);
KASO_API std::ostream& w8(std::ostream& os);
KASO_API std::ostream& w10(std::ostream& os);
KASO_API std::ostream& w12(std::ostream& os);
KASO_API std::ostream& w14(std::ostream& os);
KASO_API std::ostream& w16(std::ostream& os);
KASO_API std::ostream& w19(std::ostream& os);
