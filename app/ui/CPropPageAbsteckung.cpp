/*
 * Turns a target's coordinates into polar values from the instrument's station and orientation,
 * stores and shows them, then sends the telescope there. A failed calculation leaves the old
 * values and the telescope alone.
 */
#include "app/ui/CPropPageAbsteckung.h"
#include "app/ui/KaVemoStrings.h"

#include "app/instrument/KaTheodolit.h"
#include "app/survey/KaVemoMathPolarStation.h"
#include "core/geometry/KaPoint3d.h"
#include "drivers/common/VemoApi.h"

#include <cmath>

CPropPageAbsteckung::CPropPageAbsteckung()
    : ETSLayoutPropertyPage(QString::fromStdWString(KaVemoString(DialogTextId(kDlgPageStakeOut, kCtrlCaption))))
{
}

CPropPageAbsteckung::~CPropPageAbsteckung() = default;

void CPropPageAbsteckung::AddPoint(const KaPoint& point)
{
    m_stakeOut.Add(point);
}

void CPropPageAbsteckung::SetTarget(const KaPoint& target)
{
    if (!m_instrument || !m_instrument->IsOriented() || m_busy)
        return;
    DeviceInfo device{};
    m_instrument->GetDeviceInfo(device);
    double hz = 0, v = 0, distance = 0;
    if (CalcPolarValues(hz, v, distance, KaPoint3d(target.x, target.y, target.z), 0, m_instrument->GetStation(),
                        m_instrument->GetOrientation().GetAngle(), device.parallelOffset) != 0)
        return;
    // Radians to gon, with the sense of rotation reversed: hz = 0 gives 500 and wraps to 100, hz =
    // π/2 gives 400 and stays 400. A single step of 400 suffices for hz from -300 to 900 gon.
    double horizontal = 500 - hz * 200 / M_PI;
    if (horizontal > 400)
        horizontal -= 400;
    else if (horizontal < 0)
        horizontal += 400;
    m_horizontalGon = horizontal;
    // v = π/2 gives 100 gon, v = 0 gives 200.
    m_verticalGon = 200 - v * 200 / M_PI;
    m_distance = distance;
    UpdateData(false);
    m_instrument->PositionTelescope(m_horizontalGon, m_verticalGon, false);
}
