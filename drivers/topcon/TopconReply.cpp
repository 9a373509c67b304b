#include "drivers/topcon/TopconReply.h"
#include "core/util/KaNumberText.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr char kEtx = '\x03';
constexpr std::size_t kDistanceFrameEtx = 48;
constexpr std::size_t kAngleFrameEtx = 25;

// Every column range is read on its own, as a text of its own.
double Field(std::string_view frame, std::size_t position, std::size_t width)
{
    return KaAtof(std::string(frame.substr(position, width)).c_str());
}

// A distance field in metres by the frame's unit letter: millimetres, thousandths of a foot, else metres.
double Distance(std::string_view frame, std::size_t position)
{
    const double value = Field(frame, position, 9);
    switch (frame[10]) {
    case 'm':
        return value * 0.001;
    case 'f':
        return value * 0.0003048;
    default:
        return value;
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
};

// Angles of a frame: vertical field, sign character, horizontal field, unit letter.
bool ReadAngles(std::string_view frame, std::size_t vertical, std::size_t unit, FrameValues& values)
{
    const auto v = DecodeTopconAngle(frame.substr(vertical, 7), frame[unit]);
    const auto hz = DecodeTopconAngle(frame.substr(vertical + 8, 7), frame[unit]);
    if (!v || !hz)
        return false;
    values.v = *v;
    values.hz = frame[vertical + 7] == '-' ? -*hz : *hz;
    return true;
}

std::optional<FrameValues> ReadFrame(std::string_view frame)
{
    FrameValues values;
    if (frame[0] == '<') {
        if (frame.size() <= kAngleFrameEtx || frame[kAngleFrameEtx] != kEtx || !ReadAngles(frame, 1, 21, values))
            return std::nullopt;
        values.flags = vemo::kHasHz | vemo::kHasV;
        values.last = LastPosition(frame, kAngleFrameEtx);
        return values;
    }
    if (frame.size() <= kDistanceFrameEtx || frame[kDistanceFrameEtx] != kEtx || !ReadAngles(frame, 11, 26, values))
        return std::nullopt;
    values.slopeDistance = Distance(frame, 1);
    if (frame[0] == 'R')
        values.slopeDistance = std::hypot(values.slopeDistance, Distance(frame, 27));
    values.flags = vemo::kHasHz | vemo::kHasV | vemo::kHasSlopeDistance;
    values.last = LastPosition(frame, kDistanceFrameEtx);
    return values;
}

} // namespace

std::optional<double> DecodeTopconAngle(std::string_view field, char unit)
{
    switch (unit) {
    case 'd':
        return (Field(field, 5, 2) + 60.0 * Field(field, 3, 2) + 3600.0 * Field(field, 0, 3)) / 3600.0 * M_PI / 180.0;
    case 'g':
        return (Field(field, 0, 3) + Field(field, 3, 4) * 1e-4) * M_PI / 200.0;
    case 'm':
        return (Field(field, 0, 4) + Field(field, 4, 3) * 1e-3) * M_PI / 3200.0;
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
    if (!values) {
        offset = 0;
        return 0;
    }
    record.hz = vemo::HzFromReading(values->hz);
    record.v = values->v;
    record.slopeDistance = values->slopeDistance;
    record.flags = values->flags;
    offset = static_cast<int32_t>(int64_t(offset) + int64_t(start) + int64_t(values->last));
    return vemo::kConverted;
}
