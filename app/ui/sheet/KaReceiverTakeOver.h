#pragma once
// Makes a window the instrument's receiver of measurements for a while and gives the receiver before it back;
// measurements queued when taking over are dropped. It holds a token of the receiver's override stack (see
// KaVemoHandOver), so it may go before or after the station windows that take the receiver the same way.
// User-interface thread only.

#include "app/ui/sheet/KaVemoHandOver.h"
#include "platform/Windows.h"

class KaTheodolit;

class KaReceiverTakeOver {
public:
    // Nothing without an instrument or while taken already.
    void Take(KaTheodolit* instrument, kaplat::WindowHandle window);
    // The receiver before the take-over becomes the receiver again; nothing when none was taken.
    void Restore();
    bool IsTaken() const { return m_token.IsHeld(); }

private:
    KaReceiverToken m_token;
};
