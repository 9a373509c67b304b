#pragma once
// Reports instrument return codes to the window the program named with command 9: the code's text is
// posted with a copy of its own, so the caller never waits for the window.

#include "platform/Windows.h"

#include <cstdint>

class CGeoComReporter {
public:
    // The message that carries a report; lParam points to a std::wstring that lives until delivery.
    static constexpr uint32_t kReportMessage = 0x400 + 123;
    static constexpr int16_t kNotBusy = 1798; // MOT_RC_NOT_BUSY, no news worth a report

    void SetWindow(kaplat::WindowHandle window) { m_window = window; }
    kaplat::WindowHandle Window() const { return m_window; }
    bool HasWindow() const { return m_window != nullptr; }

    // Posts the text of the code; nothing without a window, for 0 and for 1798.
    void Report(int16_t code) const;

private:
    kaplat::WindowHandle m_window = nullptr;
};
