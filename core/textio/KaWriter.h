#pragma once
// Stream manipulators of the block text writer: blocks, indentation and comments.

#include "core/KasoExport.h"

#include <ostream>

// The indentation level belongs to the calling thread; it starts at 0 and never drops below 0.

// A line feed, then four blanks per level.
KASO_API std::ostream& Kaendl(std::ostream& os);
// One level deeper, then "{".
KASO_API std::ostream& KaBeginBlock(std::ostream& os);
// "{", one level deeper, then Kaendl.
KASO_API std::ostream& KaBeginBlockNL(std::ostream& os);
// One level up, then "}".
KASO_API std::ostream& KaEndBlock(std::ostream& os);
// One level up, Kaendl, then "}" on its own line.
KASO_API std::ostream& KaEndBlockNL(std::ostream& os);
KASO_API std::ostream& KaTabPlus(std::ostream& os);
KASO_API std::ostream& KaTabMinus(std::ostream& os);
KASO_API std::ostream& KaComment(std::ostream& os);
KASO_API void KaWriterReset();
