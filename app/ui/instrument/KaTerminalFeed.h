#pragma once
// Carries the bytes the serial link receives, on its communication thread, to the terminal pane on the
// user-interface thread. Each byte is posted with its value; the posting thread never waits. The feed lives
// as long as the program, so a byte that is on its way while the pane goes finds no pane and is dropped.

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

private:
    KaTerminalFeed() = default;

    std::mutex m_lock;
    QPointer<CTerminalRichEdit> m_pane;
};
