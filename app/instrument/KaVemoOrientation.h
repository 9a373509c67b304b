#pragma once
// The orientation of a station: the angle that turns an instrument reading into a direction of the station's
// coordinate system, with scale and standard deviation; tells its observers when it becomes valid or invalid.

#include "core/objects/KaStandardNotifier.h"

#include <cstdint>

class KaVemoOrientation : public KaStandardNotifier {
public:
    // Event types sent by SetValid.
    static constexpr std::int32_t BecameValid = 0;
    static constexpr std::int32_t BecameInvalid = 1;

    KaVemoOrientation();
    KaVemoOrientation(double angle, double scale, double stdDev, bool valid);
    // Copies and assignments take the values only: each orientation keeps its own observers.
    KaVemoOrientation(const KaVemoOrientation& other);
    KaVemoOrientation& operator=(const KaVemoOrientation& other);
    ~KaVemoOrientation() override;

    // Stores the values, then the valid flag (which notifies when it changes).
    void Set(double angle, double scale, double stdDev, bool valid);
    // Notifies the observers when the flag changes; nothing when it stays.
    void SetValid(bool valid);
    void SetAngle(double angle) { m_angle = angle; }
    void SetScale(double scale) { m_scale = scale; }
    void SetStdDev(double stdDev) { m_stdDev = stdDev; }

    bool IsValid() const { return m_valid; }
    // Radians.
    double GetAngle() const { return m_angle; }
    double GetScale() const { return m_scale; }
    // Radians.
    double GetStdDev() const { return m_stdDev; }

private:
    bool m_valid = false;
    double m_angle = 0;
    double m_scale = 0;
    double m_stdDev = 0;
};
