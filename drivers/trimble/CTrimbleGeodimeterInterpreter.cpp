#include "drivers/trimble/CTrimbleGeodimeterInterpreter.h"
#include "core/geometry/KaUnit.h"
#include "core/util/KaString.h"

#include <cmath>
#include <string>

// Only a line's first character names its label, and its value is read from the third character on; a
// line without a number there sets nothing.
CTrimbleGeodimeterInterpreter::CTrimbleGeodimeterInterpreter(const char* text, char terminator)
{
    for (const std::string& line : StringSplit(text ? text : "", "\r\n")) {
        if (line.size() < 3)
            continue;
        std::string_view field = std::string_view(line).substr(2);
        if (terminator != '\0' && field.ends_with(terminator))
            field.remove_suffix(1);
        const std::optional<double> value = ReadNumber(field);
        if (!value)
            continue;
        switch (line.front()) {
        case '7':
            m_horizontalAngle = *value / kGonPerRadian;
            break;
        case '8':
            m_verticalAngle = *value / kGonPerRadian;
            break;
        case '9':
            m_slopeDistance = *value;
            break;
        default:
            break;
        }
    }
}
