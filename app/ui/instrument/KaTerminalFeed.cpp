#include "app/ui/instrument/KaTerminalFeed.h"

#include "app/ui/instrument/CTerminalRichEdit.h"
#include "uikit/KaQueuedCall.h"

#include <cstdint>

KaTerminalFeed& KaTerminalFeed::Instance()
{
    static KaTerminalFeed feed;
    return feed;
}

void KaTerminalFeed::SetTarget(CTerminalRichEdit* pane)
{
    std::lock_guard lock(m_lock);
    m_pane = pane;
}

Link KaTerminalFeed::GetLink()
{
    return Link(this, &KaTerminalFeed::OnByte);
}

std::int32_t KaTerminalFeed::OnByte(void* argument)
{
    const auto byte = static_cast<unsigned char>(reinterpret_cast<std::uintptr_t>(argument));
    std::lock_guard lock(m_lock);
    if (CTerminalRichEdit* pane = m_pane.data()) {
        // Queued to the pane's thread; Qt drops the call if the pane is gone by then.
        KaQueuedCall::Post(pane, [pane, byte] { pane->AppendReceivedByte(byte); });
    }
    return 0;
}
