#pragma once
// The int result of the two programs' IPC handlers and other Link handlers (signed 32-bit, as a Link returns),
// and of the plug-in's controller and measuring operations, whose int form the interfaces fix.

#include <cstdint>

enum KaVemoResult : std::int32_t {
    KaVemoFailed = 0, // not done, or the message not taken
    KaVemoDone = 1,
};
