#include "drivers/trimble/CTrimbleGeodimeterInterpreter.h"
#include "core/geometry/KaUnit.h"
#include "drivers/common/InstrumentField.h"

#include <algorithm>
#include <string_view>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace trimble_geodimeter_interpreter {
namespace {

enum Label : int64_t { kPointId = 5, kHz = 7, kV = 8, kSlopeDistance = 9 };
constexpr std::size_t kMaxLabelDigits = 3;

} // namespace
} // namespace trimble_geodimeter_interpreter

// A label is the whole number before the equals sign, so "74=" (another label) is no Hz; a line whose value
// is not a number in full sets nothing.
CTrimbleGeodimeterInterpreter::CTrimbleGeodimeterInterpreter(const char* text, char terminator, std::size_t offset)
{
    namespace local = trimble_geodimeter_interpreter;
    const std::string_view all = text ? text : "";
    std::size_t position = std::min(offset, all.size());
    bool begun = false;
    bool ownPoint = false; // the reading began at a line of label 5
    while (position < all.size()) {
        const std::size_t lineStart = position;
        const std::size_t lineEnd = std::min(all.find_first_of("\r\n", position), all.size());
        position = lineEnd < all.size() ? lineEnd + 1 : lineEnd;
        const std::string_view line = all.substr(lineStart, lineEnd - lineStart);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals > local::kMaxLabelDigits)
            continue;
        const std::optional<int64_t> label = ReadInstrumentDigits(line.substr(0, equals));
        if (!label)
            continue;
        if (*label == local::kPointId && begun) {
            // The lines before a job's first point (its head and station) are no point.
            if (!ownPoint)
                ClearValues();
            m_next = lineStart;
            return;
        }
        ownPoint = ownPoint || (!begun && *label == local::kPointId);
        begun = true;
        std::string_view field = line.substr(equals + 1);
        if (terminator != '\0' && field.ends_with(terminator))
            field.remove_suffix(1);
        switch (*label) {
        case local::kPointId:
            m_pointId = std::string(field);
            break;
        case local::kHz:
            if (const auto value = ReadNumber(field))
                m_horizontalAngle = *value / kGonPerRadian;
            break;
        case local::kV:
            if (const auto value = ReadNumber(field))
                m_verticalAngle = *value / kGonPerRadian;
            break;
        case local::kSlopeDistance:
            if (const auto value = ReadNumber(field))
                m_slopeDistance = *value;
            break;
        default:
            break;
        }
    }
}
