#pragma once
// Reads one M5 line of a Trimble instrument: labelled fields such as "Hz 100.0000 gon" between the
// separators blank, "_", "|" and "!".

#include "drivers/trimble/CTrimbleReply.h"

class CTrimbleM5Interpreter : public CTrimbleReply {
public:
    explicit CTrimbleM5Interpreter(const char* text);
};
