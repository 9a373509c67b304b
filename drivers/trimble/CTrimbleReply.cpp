#include "drivers/trimble/CTrimbleReply.h"
#include "drivers/common/InstrumentField.h"
#include "drivers/common/InstrumentPointId.h"

#include <cstring>

int32_t CTrimbleReply::Fill(MeasurementRecord& record) const
{
    std::memset(&record, 0, sizeof record);
    if (m_pointId)
        StorePointId(*m_pointId, record);
    uint32_t flags = record.flags;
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

std::optional<double> CTrimbleReply::ReadNumber(std::string_view field)
{
    return ReadInstrumentNumber(field);
}

std::optional<int32_t> CTrimbleReply::ReadInteger(std::string_view field)
{
    return ReadInstrumentInteger(field);
}
