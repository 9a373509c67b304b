/*
 * Swaps an instrument's receiver and remembers the previous one until Restore, which needs the
 * instrument to be still alive.
 */
#include "app/ui/KaReceiverTakeOver.h"

#include "app/instrument/KaTheodolit.h"

void KaReceiverTakeOver::Take(KaTheodolit* instrument, kaplat::WindowHandle window)
{
    if (!instrument || m_taken)
        return;
    m_instrument = instrument;
    m_previous = instrument->SetReceiver(window);
    m_taken = true;
    // Follows the switch, so measurements queued up to that moment are dropped too.
    instrument->DiscardMeasurements();
}

void KaReceiverTakeOver::Restore()
{
    if (!m_taken)
        return;
    m_instrument->SetReceiver(m_previous);
    m_taken = false;
    m_previous = nullptr;
    m_instrument = nullptr;
}
