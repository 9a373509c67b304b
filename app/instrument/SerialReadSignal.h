#pragma once
// The read side of a serial link as a wait object: signalled while a read is armed and the port has bytes, or
// once when the other side hangs up. Unarmed, it only drives the port's unfinished write.

#include "platform/SerialPort.h"
#include "platform/Waitable.h"

#include <atomic>

class SerialReadSignal final : public kaplat::Waitable {
public:
    explicit SerialReadSignal(kaplat::SerialPort& port) : m_port(port) {}

    void Arm() { m_armed = true; }
    // Returns whether a read was armed.
    bool Disarm() { return m_armed.exchange(false); }
    bool IsArmed() const { return m_armed; }

    kaplat::PollRequest Watch() override;
    bool Ready(const kaplat::PollRequest& request, short revents) override;
    bool Acquire() override;

private:
    kaplat::SerialPort& m_port;
    std::atomic<bool> m_armed{false};
};
