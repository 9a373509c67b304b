#pragma once
// Doubles in the block text form that read back bit for bit: the shortest decimal text that does, and the
// quoted texts "nan", "inf" and "-inf" for the values the parser reads as no number.

#include "core/KasoExport.h"

#include <iosfwd>

class KaStreamParser;

// A blank, then the value's text; the stream's locale plays no part.
KASO_API std::ostream& KaWriteExactNumber(std::ostream& os, double value);

// Takes the current token (a number or one of the three quoted texts) and reads on. Any other token throws
// the parser status without reading on.
KASO_API double KaReadExactNumber(KaStreamParser& tokens);
