#pragma once
// Whether the measured points reach a drawing: follows the result of each point sent to the CAD plug-in and
// has one line told when points stop reaching a drawing and one when a drawing takes them again, never a line
// per point. User-interface thread only.

#include <cstddef>
#include <optional>
#include <string>

class KaDrawingDelivery {
public:
    // A measured point was sent; delivered: the plug-in took it. The line to tell when this changes whether
    // points reach a drawing; the first point sent tells only when it did not reach one.
    std::optional<std::wstring> Sent(bool delivered);

    // Points sent since they stopped reaching a drawing.
    std::size_t Missed() const { return m_missed; }

private:
    enum class State { Unknown, Reaching, NotReaching };

    State m_state = State::Unknown;
    std::size_t m_missed = 0;
};
