#include "drivers/trimble/CTrimbleReply.h"
#include "drivers/common/InstrumentField.h"
#include "drivers/common/InstrumentPointId.h"
#include "drivers/common/VemoRecordCheck.h"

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
    if (m_horizontalAngle && !(m_unreadable & vemo::kHasHz)) {
        record.hz = vemo::HzFromReading(*m_horizontalAngle);
        flags |= vemo::kHasHz;
    }
    if (m_verticalAngle && !(m_unreadable & vemo::kHasV)) {
        record.v = *m_verticalAngle;
        flags |= vemo::kHasV;
    }
    if (m_slopeDistance && !(m_unreadable & vemo::kHasSlopeDistance)) {
        record.slopeDistance = *m_slopeDistance;
        flags |= vemo::kHasSlopeDistance;
    }
    if (m_reflectorHeight && !(m_unreadable & vemo::kHasReflectorHeight)) {
        record.reflectorHeight = *m_reflectorHeight;
        flags |= vemo::kHasReflectorHeight;
    }
    if (m_instrumentHeight && !(m_unreadable & vemo::kHasInstrumentHeight)) {
        record.instrumentHeight = *m_instrumentHeight;
        flags |= vemo::kHasInstrumentHeight;
    }
    record.flags = flags;
    // A value whose later reading could not be read is not taken: the later one counts.
    if (m_unreadable)
        VemoRecordCheck::RefuseUnreadable(record, m_unreadable, m_unreadableText);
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
