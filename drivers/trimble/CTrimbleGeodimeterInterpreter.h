#pragma once
// Reads one label record of a Geodimeter instrument: lines such as "7=100.0000" (Hz in gon), "8=..." (V in
// gon) and "9=..." (slope distance in metres), separated by CR or LF.

#include "drivers/trimble/CTrimbleReply.h"

class CTrimbleGeodimeterInterpreter : public CTrimbleReply {
public:
    // terminator: the character that ends a record; one may follow the last value.
    explicit CTrimbleGeodimeterInterpreter(const char* text, char terminator = '>');
};
