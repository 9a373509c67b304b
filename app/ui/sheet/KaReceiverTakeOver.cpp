/*
 * Holds an instrument's measurement receiver through one token, dropping whatever was queued once
 * the new receiver is in place.
 */
#include "app/ui/sheet/KaReceiverTakeOver.h"

#include "app/instrument/KaTheodolit.h"

void KaReceiverTakeOver::Take(KaTheodolit* instrument, kaplat::WindowHandle window)
{
    if (!instrument || m_token.IsHeld())
        return;
    m_token = TakeReceiver(*instrument, window);
    instrument->DiscardMeasurements();
}

void KaReceiverTakeOver::Restore()
{
    m_token.Release();
}
