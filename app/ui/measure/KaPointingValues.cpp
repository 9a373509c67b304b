/*
 * Computes the polar values from the instrument's station to a target and converts them to the
 * instrument's gon readings.
 */
#include "app/ui/measure/KaPointingValues.h"

#include "app/instrument/KaTheodolit.h"
#include "app/survey/KaVemoMathAngles.h"
#include "app/survey/KaVemoMathPolarStation.h"
#include "core/geometry/KaPoint3d.h"
#include "core/geometry/KaUnit.h"
#include "core/points/KaPoint.h"
#include "drivers/common/VemoApi.h"

bool CalcPointingValues(const KaTheodolit& instrument, const KaPoint& target, KaPointingValues& values)
{
    if (!instrument.IsOriented())
        return false;
    DeviceInfo device{};
    instrument.GetDeviceInfo(device);
    double hz = 0, v = 0, distance = 0;
    // Works on locals, so a failed calculation leaves the caller's values as they were.
    if (CalcPolarValues(hz, v, distance, KaPoint3d(target.x, target.y, target.z), 0, instrument.GetStation(),
                        instrument.GetOrientation().GetAngle(), device.parallelOffset) != 0)
        return false;
    values.hzGon = HzToReadingGon(hz);
    // The calculated v runs opposite to the reading: π/2 gives 200 - 100 = 100 gon, and 0 gives
    // 200.
    values.vGon = 200 - v * kGonPerRadian;
    values.distance = distance;
    return true;
}
