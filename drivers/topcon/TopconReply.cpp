#include "drivers/topcon/TopconReply.h"
#include "core/geometry/KaUnit.h"
#include "drivers/common/InstrumentField.h"
#include "drivers/common/VemoRecordCheck.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr char kEtx = '\x03';
constexpr std::size_t kDistanceFrameEtx = 48;
constexpr std::size_t kAngleFrameEtx = 25;
constexpr std::size_t kAngleField = 7;

// A group of an angle field: digits alone.
std::optional<double> Group(std::string_view field, std::size_t position, std::size_t width)
{
    const std::optional<int64_t> digits = ReadInstrumentDigits(field.substr(position, width));
    if (!digits)
        return std::nullopt;
    return static_cast<double>(*digits);
}

// A distance field in metres by the frame's unit letter: millimetres, thousandths of a foot, else metres;
// nothing when the field is no number.
std::optional<double> Distance(std::string_view frame, std::size_t position)
{
    const std::optional<double> value = ReadInstrumentNumber(frame.substr(position, 9));
    if (!value)
        return std::nullopt;
    switch (frame[10]) {
    case 'm':
        return *value * 0.001;
    case 'f':
        return *value * 0.0003048;
    default:
        return *value;
    }
}

// The position of the frame's last character: its ETX, or the CR and LF that may follow it.
std::size_t LastPosition(std::string_view frame, std::size_t etx)
{
    std::size_t last = etx;
    if (frame.size() > etx + 1 && frame[etx + 1] == '\r')
        last = etx + 1;
    if (frame.size() > etx + 2 && frame[etx + 2] == '\n')
        last = etx + 2;
    return last;
}

struct FrameValues {
    double hz = 0; // as read, signed
    double v = 0;
    double slopeDistance = 0;
    uint32_t flags = 0;
    std::size_t last = 0;
    uint32_t unreadable = 0; // the value flags of the fields that could not be read
    std::string unreadableText;

    void Unreadable(uint32_t flag, std::string text)
    {
        unreadable |= flag;
        if (unreadableText.empty())
            unreadableText = std::move(text);
    }
};

// Angles of a frame: vertical field, sign character, horizontal field, unit letter. Each angle that decodes
// sets its flag; one that does not is told with its field and unit letter.
void ReadAngles(std::string_view frame, std::size_t vertical, std::size_t unit, FrameValues& values)
{
    const std::string_view vField = frame.substr(vertical, kAngleField);
    const std::string_view hzField = frame.substr(vertical + kAngleField + 1, kAngleField);
    if (const auto v = DecodeTopconAngle(vField, frame[unit])) {
        values.v = *v;
        values.flags |= vemo::kHasV;
    } else {
        values.Unreadable(vemo::kHasV, "V " + std::string(vField) + " " + frame[unit]);
    }
    if (const auto hz = DecodeTopconAngle(hzField, frame[unit])) {
        values.hz = frame[vertical + kAngleField] == '-' ? -*hz : *hz;
        values.flags |= vemo::kHasHz;
    } else {
        values.Unreadable(vemo::kHasHz, "Hz " + std::string(hzField) + " " + frame[unit]);
    }
}

// A complete frame with the values it holds; nothing when the frame is cut short or not closed by ETX.
std::optional<FrameValues> ReadFrame(std::string_view frame)
{
    FrameValues values;
    if (frame[0] == '<') {
        if (frame.size() <= kAngleFrameEtx || frame[kAngleFrameEtx] != kEtx)
            return std::nullopt;
        ReadAngles(frame, 1, 21, values);
        values.last = LastPosition(frame, kAngleFrameEtx);
        return values;
    }
    if (frame.size() <= kDistanceFrameEtx || frame[kDistanceFrameEtx] != kEtx)
        return std::nullopt;
    ReadAngles(frame, 11, 26, values);
    std::optional<double> distance = Distance(frame, 1);
    if (distance && frame[0] == 'R') {
        const std::optional<double> across = Distance(frame, 27);
        distance = across ? std::optional<double>(std::hypot(*distance, *across)) : std::nullopt;
    }
    if (distance) {
        values.slopeDistance = *distance;
        values.flags |= vemo::kHasSlopeDistance;
    } else {
        values.Unreadable(vemo::kHasSlopeDistance, "SD " + std::string(frame.substr(1, 10)));
    }
    values.last = LastPosition(frame, kDistanceFrameEtx);
    return values;
}

} // namespace

std::optional<double> DecodeTopconAngle(std::string_view field, char unit)
{
    if (field.size() != kAngleField)
        return std::nullopt;
    std::optional<double> first, second, third;
    switch (unit) {
    case 'd':
        first = Group(field, 0, 3);
        second = Group(field, 3, 2);
        third = Group(field, 5, 2);
        if (!first || !second || !third)
            return std::nullopt;
        return (*third + 60.0 * *second + 3600.0 * *first) / 3600.0 * M_PI / 180.0;
    case 'g':
        first = Group(field, 0, 3);
        second = Group(field, 3, 4);
        if (!first || !second)
            return std::nullopt;
        return (*first + *second * 1e-4) / kGonPerRadian;
    case 'm':
        first = Group(field, 0, 4);
        second = Group(field, 4, 3);
        if (!first || !second)
            return std::nullopt;
        return (*first + *second * 1e-3) * M_PI / 3200.0;
    default:
        return std::nullopt;
    }
}

int32_t ConvertTopconReply(const char* text, MeasurementRecord& record, int32_t& offset)
{
    std::memset(&record, 0, sizeof record);
    const std::string_view all(text ? text : "");
    const std::size_t start = all.find_first_of("?R<");
    const auto values = start == std::string_view::npos ? std::nullopt : ReadFrame(all.substr(start));
    if (!values || (values->flags == 0 && values->unreadable == 0)) {
        offset = 0;
        return 0;
    }
    if (values->flags & vemo::kHasHz)
        record.hz = vemo::HzFromReading(values->hz);
    record.v = values->v;
    record.slopeDistance = values->slopeDistance;
    record.flags = values->flags;
    if (values->unreadable)
        VemoRecordCheck::RefuseUnreadable(record, values->unreadable, values->unreadableText);
    offset = static_cast<int32_t>(int64_t(offset) + int64_t(start) + int64_t(values->last));
    return values->flags ? vemo::kConverted : 0;
}
