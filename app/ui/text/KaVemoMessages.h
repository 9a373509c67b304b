#pragma once
// The window messages of the main program: the driver's report message and the registered messages by which
// other programs reach the main window.

#include <cstdint>

// A driver's report text (lParam: the text as a std::wstring, alive while the message is handled).
inline constexpr std::uint32_t kWmInstrumentMessage = 0x400 + 123;

// "WM_POINT_APP_TO_SEMA": registered, not used.
std::uint32_t WmPointAppToSema();
// "WM_VEMOONLINE_IDENT": the main window answers with this id, so other programs find it.
std::uint32_t WmVemoOnlineIdent();
// "WM_VEMOONLINE_SENDPOINTFILE": another program has written the point file "SendtoLeica.txt".
std::uint32_t WmVemoOnlineSendPointFile();
