#pragma once
// Tells a host window to show, move and hide a progress bar by posting registered window messages.

#include "core/KasoExport.h"
#include "platform/Windows.h"

#include <cstdint>

class KASO_API KaProgressBarRouter {
public:
    // Text length including the terminator; longer texts are cut.
    static constexpr int TextSize = 1200;

    virtual ~KaProgressBarRouter() = default;

    // Null turns posting off.
    static void SetMsgHWND(kaplat::WindowHandle window);

    // Each returns non-zero when the message was posted, 0 without a window or when posting failed.
    // "MsgKaShowProgressbar" (lower, upper); the receiver reads the text with GetProgressBarText().
    static int ShowProgressBar(const wchar_t* text, int lower, int upper);
    // "MsgKaSetProgressBarPos" (pos, 0).
    static int SetProgressBarPos(int pos);
    // "MsgKaHideProgresBar" (0, 0).
    static int HideProgressBar();

    static uint32_t GetMsgShowProgressBar();
    static uint32_t GetMsgSetProgressBarPos();
    static uint32_t GetMsgHideProgresBar();

    static const wchar_t* GetProgressBarText();
    static int GetProgressBarLower();
    static int GetProgressBarUpper();
    static int GetProgressBarPos();
};
