#pragma once
// One measurement received from the instrument: the record the driver filled from a reply.

#include "core/objects/KaListnode.h"
#include "drivers/common/VemoApi.h"

class KaTheodolitMeasurement : public KaListnode {
public:
    // The record starts all zero.
    KaTheodolitMeasurement();
    KaTheodolitMeasurement(const KaTheodolitMeasurement& other);
    KaTheodolitMeasurement& operator=(const KaTheodolitMeasurement& other);
    ~KaTheodolitMeasurement() override;

    MeasurementRecord& Record() { return m_record; }
    const MeasurementRecord& Record() const { return m_record; }

    // The record came after a request had been given up and may answer that one: whoever takes it tells the
    // user, with what it made of it.
    bool IsLate() const { return m_late; }
    void SetLate(bool late) { m_late = late; }
    // The record was typed by hand: the reflector and instrument heights it carries were typed for it and
    // count in place of the measuring window's and the station's.
    bool IsTyped() const { return m_typed; }
    void SetTyped(bool typed) { m_typed = typed; }

private:
    alignas(8) MeasurementRecord m_record{}; // aligned, so that its fields can be read in place
    bool m_late = false;
    bool m_typed = false;
};
