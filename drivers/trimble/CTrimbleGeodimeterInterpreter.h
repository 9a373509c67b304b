#pragma once
// Reads one label record of a Geodimeter instrument: lines such as "7=100.0000" (Hz in gon), "8=..." (V in
// gon) and "9=..." (slope distance in metres), separated by CR or LF.

#include "drivers/trimble/CTrimbleReply.h"

class CTrimbleGeodimeterInterpreter : public CTrimbleReply {
public:
    explicit CTrimbleGeodimeterInterpreter(const char* text);
};
