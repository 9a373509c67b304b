#pragma once
// Reads one M5 line of a Trimble instrument: labelled fields such as "Hz 100.0000 gon" between the
// separators blank, "_", "|" and "!" (and the line's end and record terminator).

#include "drivers/trimble/CTrimbleReply.h"

class CTrimbleM5Interpreter : public CTrimbleReply {
public:
    // terminator: the character that ends a record; it separates like a blank.
    explicit CTrimbleM5Interpreter(const char* text, char terminator = '\r');
};
