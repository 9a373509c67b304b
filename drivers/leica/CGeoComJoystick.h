#pragma once
// Turns joystick rates into GeoCOM motor requests: the controller is started in velocity mode on the
// first motion and stopped on (0, 0); a changed speed goes out at most every 0.3 s.

#include "core/util/KaDifftime.h"
#include "drivers/leica/CGeoComFormater.h"

#include <string>

class CGeoComJoystick {
public:
    // Largest speed of a velocity request in radians per second: a rate of +-1 drives the axis at full speed.
    static constexpr double kMaxSpeed = 0.79;
    static constexpr double kMinInterval = 0.3; // seconds between two velocity requests

    // Rates in -1 ... 1. The requests to send, possibly none; a dropped change goes out with a later call
    // of the same rates.
    std::string Move(double horizontal, double vertical, CGeoComFormater& formater);

    bool IsMoving() const { return m_moving; }

private:
    bool m_moving = false;
    double m_lastHorizontal = 0;
    double m_lastVertical = 0;
    KaDifftime m_sinceVelocity;
};
