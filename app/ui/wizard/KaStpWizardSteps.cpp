/*
 * Turns single measurements into the wizard's orientation angle and station, one step per call.
 * OnMeasurement checks the record's flags, computes with the wizard's station as read-only input
 * and keeps the results in the step object; its outcome tells the caller whether to go on, finish
 * or wait. The wizard changes only in Finish, which therefore has to come after the measurements.
 * Both classes use PolarPoint to turn a sight into coordinates under a given angle.
 */
#include "app/ui/wizard/KaStpWizardSteps.h"

#include "app/survey/KaVemoMathFreeXAxis.h"
#include "app/survey/KaVemoMathPolarStation.h"
#include "app/ui/station/KaControlPointRows.h"
#include "core/points/KaPoint.h"

#include <numbers>

namespace {

using namespace KaControlPointRows;

constexpr unsigned kFull = FlagHz | FlagV | FlagDistance;

// The point a full measurement reaches from station under angle; false when it cannot be computed.
bool PolarPoint(const CVemoStandpunkt& station, double angle, const DeviceInfo& device, const MeasurementRecord& record,
                double r, KaPoint& point)
{
    const KaVemoMathPolarStation polar(station, KaVemoOrientation(angle, 1.0, 0.0, true), device);
    return polar.CalcPoint(record.hz, record.v, record.slopeDistance, r, 0, point) == KaVemoMathPolarStation::kPointFound;
}

} // namespace

KaStpOutcome KaStpXAxisSteps::OnMeasurement(const MeasurementRecord& record, const DeviceInfo& device,
                                            const KaStpWizardState& wizard, bool autoClose)
{
    if (m_step == 0) {
        if (!Has(record, FlagHz))
            return KaStpOutcome::MissingValues;
        // The sighted direction becomes zero: a reading of 0.5 gives about 5.783, and the two add
        // up to a full circle.
        m_angle = 2 * std::numbers::pi - record.hz;
        m_canFinish = true;
        if (autoClose && !wizard.heightReferenceWanted)
            return KaStpOutcome::Finish;
        m_step = 1;
        return KaStpOutcome::NextStep;
    }
    if (!Has(record, kFull))
        return KaStpOutcome::MissingValues;
    KaPoint point;
    if (!PolarPoint(wizard.GetStation(), m_angle, device, record, 0, point))
        return KaStpOutcome::Failed;
    // A point computed at 12.30 against a reference of 12.00 gives 0.30, which Finish subtracts
    // from the station's height. A repeated measurement replaces the offset, since the wizard's
    // station is not moved here.
    m_heightOffset = point.z - wizard.referenceHeight;
    m_heightTaken = true;
    return autoClose ? KaStpOutcome::Finish : KaStpOutcome::Taken;
}

void KaStpXAxisSteps::Finish(KaStpWizardState& wizard) const
{
    wizard.SetOrientationAngle(m_angle);
    if (wizard.heightReferenceWanted) {
        CVemoStandpunkt& station = wizard.GetStation();
        station.SetZ(station.GetZ() - m_heightOffset);
    }
}

void KaStpFreeXAxisSteps::Reset()
{
    // The sights, the angle and the working station keep their old values; steps 0 and 1 overwrite
    // them before step 2 reads them.
    m_step = 0;
    m_canFinish = false;
}

KaStpOutcome KaStpFreeXAxisSteps::OnMeasurement(const MeasurementRecord& record, const DeviceInfo& device,
                                                const KaStpWizardState& wizard, bool autoClose)
{
    if (!Has(record, kFull))
        return KaStpOutcome::MissingValues;
    const Sight sight{record.hz, record.v, record.slopeDistance};
    switch (m_step) {
    case 0:
        m_origin = sight;
        m_step = 1;
        return KaStpOutcome::NextStep;
    case 1: {
        m_direction = sight;
        KaVemoMathFreeXAxis axis(device.parallelOffset);
        // The arguments go in by kind, not by sight: both directions, both vertical angles, both
        // distances.
        if (axis.Compute(m_origin.hz, m_direction.hz, m_origin.v, m_direction.v, m_origin.d, m_direction.d) !=
            KaVemoMathFreeXAxis::kComputed)
            return KaStpOutcome::Failed;
        m_angle = axis.GetAngle();
        m_canFinish = true;
        MeasurementRecord origin{};
        origin.hz = m_origin.hz;
        origin.v = m_origin.v;
        origin.slopeDistance = m_origin.d;
        KaPoint point;
        if (!PolarPoint(wizard.GetStation(), m_angle, device, origin, reflectorHeight, point))
            return KaStpOutcome::Failed;
        const CVemoStandpunkt& station = wizard.GetStation();
        m_working = station;
        // Puts the origin point at the shift: with the station at X 0, the origin computed at X 5
        // and a shift of 1, the station moves to X -4, from where the origin lies at X 1.
        m_working.SetPos(station.GetX() - point.x + shiftX, station.GetY() - point.y + shiftY,
                         station.GetZ() - point.z + shiftZ);
        if (!autoClose || wizard.heightReferenceWanted) {
            m_step = 2;
            return KaStpOutcome::NextStep;
        }
        return KaStpOutcome::Finish;
    }
    default: {
        KaPoint point;
        if (!PolarPoint(m_working, m_angle, device, record, reflectorHeight, point))
            return KaStpOutcome::Failed;
        // Corrects the working station itself, so a repeat to the same point finds a difference
        // near zero.
        m_working.SetZ(m_working.GetZ() - (point.z - wizard.referenceHeight));
        return autoClose ? KaStpOutcome::Finish : KaStpOutcome::Taken;
    }
    }
}

void KaStpFreeXAxisSteps::Finish(KaStpWizardState& wizard) const
{
    wizard.SetOrientationAngle(m_angle);
    const double z = m_working.GetZ();
    if (takeOrigin)
        wizard.GetStation() = m_working;
    // Without takeOrigin only the height is handed over; the wizard's station keeps its X and Y.
    if (wizard.heightReferenceWanted)
        wizard.GetStation().SetZ(z);
}
