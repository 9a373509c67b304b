#pragma once
// Reads the label lines of a Geodimeter instrument, "label=value" separated by CR or LF: 5 the point id,
// 7 Hz and 8 V in gon, 9 the slope distance in metres; other labels are passed over. The labels of a point
// come in the order the surveyor set up, so they are taken in any order (a value met twice keeps the later
// one); a new point starts at a label 5 when the point so far has its id and a measured value. A job file the
// instrument exported (points one after the other, each from its label 5 on, no record ends) is so read
// point by point from an offset on; the measured values of its head (the station's backsight) are no point.

#include "drivers/trimble/CTrimbleReply.h"

#include <cstddef>

class CTrimbleGeodimeterInterpreter : public CTrimbleReply {
public:
    // terminator: the character that ends a record; one may follow the last value. Reads from offset on
    // up to where the next point begins.
    explicit CTrimbleGeodimeterInterpreter(const char* text, char terminator = '>', std::size_t offset = 0);
};
