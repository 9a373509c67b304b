#include "drivers/trimble/CTrimbleReply.h"
#include "core/util/KaNumberText.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

int32_t CTrimbleReply::Fill(MeasurementRecord& record) const
{
    std::memset(&record, 0, sizeof record);
    uint32_t flags = 0;
    if (m_pointNumber) {
        record.pointNumber = *m_pointNumber;
        flags |= vemo::kHasPointNumber;
    }
    if (m_horizontalAngle) {
        record.hz = vemo::HzFromReading(*m_horizontalAngle);
        flags |= vemo::kHasHz;
    }
    if (m_verticalAngle) {
        record.v = *m_verticalAngle;
        flags |= vemo::kHasV;
    }
    if (m_slopeDistance) {
        record.slopeDistance = *m_slopeDistance;
        flags |= vemo::kHasSlopeDistance;
    }
    if (m_reflectorHeight) {
        record.reflectorHeight = *m_reflectorHeight;
        flags |= vemo::kHasReflectorHeight;
    }
    if (m_instrumentHeight) {
        record.instrumentHeight = *m_instrumentHeight;
        flags |= vemo::kHasInstrumentHeight;
    }
    record.flags = flags;
    return flags != 0 ? vemo::kConverted : 0;
}

std::optional<double> CTrimbleReply::ReadNumber(std::string_view text)
{
    const std::string copy(text);
    char* end = nullptr;
    const double value = KaStrtod(copy.c_str(), &end);
    if (end == copy.c_str() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int32_t> CTrimbleReply::ReadInteger(std::string_view text)
{
    const std::string copy(text);
    char* end = nullptr;
    const long value = std::strtol(copy.c_str(), &end, 10);
    if (end == copy.c_str())
        return std::nullopt;
    if (value < INT32_MIN)
        return INT32_MIN;
    if (value > INT32_MAX)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}
