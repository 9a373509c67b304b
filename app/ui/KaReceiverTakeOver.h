#pragma once
// Makes a window the instrument's receiver of measurements for a while and gives the receiver before it back;
// measurements queued when taking over are dropped. User-interface thread only.

#include "platform/Windows.h"

class KaTheodolit;

class KaReceiverTakeOver {
public:
    // Nothing without an instrument or while taken already.
    void Take(KaTheodolit* instrument, kaplat::WindowHandle window);
    // The receiver before the take-over becomes the receiver again; nothing when none was taken.
    void Restore();

private:
    KaTheodolit* m_instrument = nullptr;
    kaplat::WindowHandle m_previous = nullptr;
    bool m_taken = false;
};
