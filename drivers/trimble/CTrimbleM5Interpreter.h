#pragma once
// Reads one M5 line of a Trimble instrument: labelled fields such as "Hz 100.0000 gon" between the
// separators blank, "_", "|" and "!" (and the line's end and record terminator). Angles in gon or DEG,
// lengths in metres or, followed by "ft", in feet; an angle in any other unit (DMS, mil, %, one unknown) or a
// value that is no number is not taken and is told with the text as sent.

#include "drivers/trimble/CTrimbleReply.h"

class CTrimbleM5Interpreter : public CTrimbleReply {
public:
    // terminator: the character that ends a record; it separates like a blank.
    explicit CTrimbleM5Interpreter(const char* text, char terminator = '\r');
};
