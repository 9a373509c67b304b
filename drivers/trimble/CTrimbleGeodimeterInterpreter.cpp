#include "drivers/trimble/CTrimbleGeodimeterInterpreter.h"
#include "core/geometry/KaUnit.h"
#include "drivers/common/InstrumentField.h"
#include "drivers/common/VemoApi.h"

#include <algorithm>
#include <string_view>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace trimble_geodimeter_interpreter {
namespace {

constexpr std::size_t kMaxLabelDigits = 3;

// The record flag of a label read: 5 the point id, 7 Hz and 8 V in gon, 9 the slope distance in metres; 0
// for the labels passed over.
uint32_t FlagOfLabel(int64_t label)
{
    switch (label) {
    case 5:
        return vemo::kHasPointNumber;
    case 7:
        return vemo::kHasHz;
    case 8:
        return vemo::kHasV;
    case 9:
        return vemo::kHasSlopeDistance;
    default:
        return 0;
    }
}

struct Line {
    uint32_t flag;          // the record flag of its label, 0 for a line passed over
    std::string_view field; // the value, without the terminator
    std::size_t next;       // where the next line begins
};

// The line at position: its label's flag and its value.
Line ReadLine(std::string_view all, std::size_t position, char terminator)
{
    const std::size_t lineEnd = std::min(all.find_first_of("\r\n", position), all.size());
    const std::size_t next = lineEnd < all.size() ? lineEnd + 1 : lineEnd;
    std::string_view line = all.substr(position, lineEnd - position);
    if (terminator != '\0' && line.ends_with(terminator))
        line.remove_suffix(1);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals > kMaxLabelDigits)
        return {0, {}, next};
    const std::optional<int64_t> label = ReadInstrumentDigits(line.substr(0, equals));
    return {label ? FlagOfLabel(*label) : 0, line.substr(equals + 1), next};
}

// True when a line of label 5 follows from position on: the text holds more points.
bool PointFollows(std::string_view all, std::size_t position, char terminator)
{
    while (position < all.size()) {
        const Line line = ReadLine(all, position, terminator);
        if (line.flag == vemo::kHasPointNumber)
            return true;
        position = line.next;
    }
    return false;
}

} // namespace
} // namespace trimble_geodimeter_interpreter

// A label is the whole number before the equals sign, so "74=" (another label) is no Hz; a line whose value
// is not a number in full is told with the line as sent.
CTrimbleGeodimeterInterpreter::CTrimbleGeodimeterInterpreter(const char* text, char terminator, std::size_t offset)
{
    namespace local = trimble_geodimeter_interpreter;
    const std::string_view all = text ? text : "";
    std::size_t position = std::min(offset, all.size());
    uint32_t met = 0; // the labels of this point so far, by their record flags
    while (position < all.size()) {
        const std::size_t lineStart = position;
        const auto [flag, field, next] = local::ReadLine(all, position, terminator);
        position = next;
        if (flag == 0)
            continue;
        if (flag == vemo::kHasPointNumber && (met & vemo::kMeasuredValues)) {
            // The measured values so far are another point's, or, before the first point of a job file, its
            // head's; else this id is theirs.
            if (met & vemo::kHasPointNumber) {
                m_next = lineStart;
                return;
            }
            if (local::PointFollows(all, position, terminator)) {
                ClearValues();
                met = 0;
            }
        }
        met |= flag;
        if (flag == vemo::kHasPointNumber) {
            m_pointId = std::string(field);
            continue;
        }
        const std::optional<double> value = ReadNumber(field);
        if (!value) {
            const std::size_t fieldEnd = static_cast<std::size_t>(field.data() - all.data()) + field.size();
            Unreadable(flag, std::string(all.substr(lineStart, fieldEnd - lineStart)));
            continue;
        }
        if (flag == vemo::kHasHz)
            m_horizontalAngle = *value / kGonPerRadian;
        else if (flag == vemo::kHasV)
            m_verticalAngle = *value / kGonPerRadian;
        else
            m_slopeDistance = *value;
    }
}
