/*
 * Guides the staking out of points: SetTarget computes the pointing values and turns the
 * telescope, CheckMeasurement takes one measurement from the queue and compares it with the
 * target, and TakeControlPoints fills the list of candidates.
 */
#include "app/ui/points/KaStakeOutLogic.h"

#include "app/instrument/KaTheodolit.h"
#include "app/survey/KaVemoMathPolarStation.h"
#include "app/ui/text/KaVemoPageStrings.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"
#include "core/util/KaTextCodec.h"
#include "drivers/common/VemoApi.h"
#include "platform/Beeper.h"
#include "platform/MessageBox.h"

#include <memory>

bool KaStakeOutLogic::SetTarget(const KaPoint& target)
{
    if (!m_instrument || !CalcPointingValues(*m_instrument, target, m_values))
        return false;
    m_instrument->PositionTelescope(m_values.hzGon, m_values.vGon, false);
    return true;
}

KaStakeOutLogic::Check KaStakeOutLogic::CheckMeasurement(KaPoint* target, double reflectorHeight,
                                                         double longitudinalOffset)
{
    // Tested before the queue is touched, so a measurement stays there until the station is
    // oriented.
    if (!m_instrument || !m_instrument->IsOriented())
        return CheckNotOriented;
    kaplat::Beeper::Beep(1000, 25);
    const std::unique_ptr<KaTheodolitMeasurement> measurement(m_instrument->PopMeasurement());
    if (!measurement)
        return CheckQueueEmpty;
    const MeasurementRecord& record = measurement->Record();
    if (record.flags & vemo::kInstrumentError) {
        kaplat::Beeper::Beep(1000, 100);
        return CheckInstrumentError;
    }
    const std::uint32_t needed = vemo::kHasHz | vemo::kHasV | vemo::kHasSlopeDistance;
    // All three bits must be present; angles without a slope distance do not give a point.
    if ((record.flags & needed) != needed) {
        kaplat::MessageBox::Show(wstring2string(KaVemoString(kStrCannotCompute)), "", kaplat::MessageBox::Ok);
        return CheckMissingValues;
    }
    DeviceInfo device{};
    m_instrument->GetDeviceInfo(device);
    const KaVemoMathPolarStation station(m_instrument->GetStation(), m_instrument->GetOrientation(), device);
    KaPoint measured;
    // The point is computed even without a target. Both outcomes return here and leave the
    // differences of the last comparison in place.
    if (station.CalcPoint(record.hz, record.v, record.slopeDistance, reflectorHeight, longitudinalOffset,
                          measured) != KaVemoMathPolarStation::kPointFound ||
        !target)
        return CheckNoTarget;
    // Measured minus target: 100.012 against 100.000 gives 0.012.
    m_dx = measured.x - target->x;
    m_dy = measured.y - target->y;
    m_dz = measured.z - target->z;
    target->dx = m_dx;
    target->dy = m_dy;
    target->dz = m_dz;
    return CheckCompared;
}

void KaStakeOutLogic::TakeControlPoints(const KaPointList& project, KaPointList& stakeOut)
{
    // Silenced while the list is emptied and refilled, so observers hear of the finished list
    // once.
    stakeOut.SetNotify(false);
    stakeOut.Destroy();
    for (KaPoint* point = project.First(); point; point = point->Next()) {
        // The mask is 5, so either bit alone is enough.
        if (point->GetFlag() & (kFlagActive | kFlagSelected))
            stakeOut.Add(new KaPoint(*point));
    }
    stakeOut.SetNotify(true);
    stakeOut.NotifyChanged(nullptr, nullptr);
}
