#include "app/ui/instrument/KaTerminalFeed.h"

#include "app/ui/instrument/CTerminalRichEdit.h"
#include "uikit/KaQueuedCall.h"

#include <QThread>

#include <cstdint>
#include <string>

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

Link KaTerminalFeed::GetSentLink()
{
    return Link(this, &KaTerminalFeed::OnSent);
}

std::int32_t KaTerminalFeed::OnSent(void* argument)
{
    std::string text = *static_cast<const std::string*>(argument);
    CTerminalRichEdit* pane = nullptr;
    {
        std::lock_guard lock(m_lock);
        pane = m_pane.data();
        if (!pane)
            return 0;
        // An acknowledgement from the communication thread is queued to the pane, as the bytes are.
        if (QThread::currentThread() != pane->thread()) {
            KaQueuedCall::Post(pane, [pane, text = std::move(text)] { pane->AppendSentText(text); });
            return 0;
        }
    }
    // A command sent from the pane's own thread shows at once; only that thread could take the pane away.
    pane->AppendSentText(text);
    return 0;
}
