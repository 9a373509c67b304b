#include "app/instrument/KaVemoOrientation.h"

KaVemoOrientation::KaVemoOrientation() = default;

KaVemoOrientation::KaVemoOrientation(double angle, double scale, double stdDev, bool valid)
{
    Set(angle, scale, stdDev, valid);
}

KaVemoOrientation::KaVemoOrientation(const KaVemoOrientation& other) = default;

KaVemoOrientation& KaVemoOrientation::operator=(const KaVemoOrientation& other) = default;

KaVemoOrientation::~KaVemoOrientation() = default;

void KaVemoOrientation::Set(double angle, double scale, double stdDev, bool valid)
{
    SetAngle(angle);
    SetScale(scale);
    SetStdDev(stdDev);
    SetValid(valid);
}

void KaVemoOrientation::SetValid(bool valid)
{
    if (valid == m_valid)
        return;
    m_valid = valid;
    KaNotifyEvent event{valid ? BecameValid : BecameInvalid, this, nullptr};
    NotifyObservers(&event, nullptr);
}
