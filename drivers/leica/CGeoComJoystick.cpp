#include "drivers/leica/CGeoComJoystick.h"

namespace {

enum ControllerMode { kVelocityMode = 1, kManualPositioning = 2 };
enum StopMode { kStopNormal = 0 };

} // namespace

std::string CGeoComJoystick::Move(double horizontal, double vertical, CGeoComFormater& formater)
{
    if (horizontal == 0 && vertical == 0) {
        m_moving = false;
        std::string text = formater.StopController(kStopNormal);
        return text + formater.StartController(kManualPositioning);
    }
    std::string text;
    bool freshStart = false;
    if (!m_moving) {
        text = formater.StartController(kVelocityMode);
        m_moving = true;
        m_lastHorizontal = 0;
        m_lastVertical = 0;
        freshStart = true;
    }
    if (horizontal == m_lastHorizontal && vertical == m_lastVertical)
        return text;
    if (!freshStart && m_sinceVelocity.CurrentValue() < kMinInterval)
        return text;
    text += formater.SetVelocity(horizontal * kMaxSpeed, vertical * kMaxSpeed);
    m_lastHorizontal = horizontal;
    m_lastVertical = vertical;
    m_sinceVelocity.Start();
    return text;
}
