#pragma once
// Carries the bytes the serial link receives, on its communication thread, and the texts it sends, on the
// thread that sends them, to the terminal pane on the user-interface thread. Each byte or text is posted
// with a copy; the posting thread never waits. The feed lives as long as the program, so what is on its way
// while the pane goes finds no pane and is dropped.

#include "core/objects/Link.h"
#include "core/objects/LinkHdl.h"

#include <QPointer>

#include <mutex>

class CTerminalRichEdit;

class KaTerminalFeed : public LinkHdl {
public:
    static KaTerminalFeed& Instance();

    // The pane that gets the bytes from now on; null: none.
    void SetTarget(CTerminalRichEdit* pane);
    // The Link for the ring's byte handler.
    Link GetLink();
    // The argument is the byte value.
    std::int32_t OnByte(void* argument);
    // The Link for the instrument's sent texts.
    Link GetSentLink();
    // The argument is the const std::string sent.
    std::int32_t OnSent(void* argument);

private:
    KaTerminalFeed() = default;

    std::mutex m_lock;
    QPointer<CTerminalRichEdit> m_pane;
};
