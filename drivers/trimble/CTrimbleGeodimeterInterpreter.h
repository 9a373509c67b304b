#pragma once
// Reads the label lines of a Geodimeter instrument, "label=value" separated by CR or LF: 5 the point id,
// 7 Hz and 8 V in gon, 9 the slope distance in metres; other labels are passed over. A point begins at each
// line of label 5, so a job file the instrument exported (points one after the other, no record ends) is read
// point by point from an offset on; the lines before its first point (the job's head, the station) are no
// point.

#include "drivers/trimble/CTrimbleReply.h"

#include <cstddef>

class CTrimbleGeodimeterInterpreter : public CTrimbleReply {
public:
    // terminator: the character that ends a record; one may follow the last value. Reads from offset on
    // up to the next line of label 5 that follows another labelled line.
    explicit CTrimbleGeodimeterInterpreter(const char* text, char terminator = '>', std::size_t offset = 0);
};
