#pragma once
// The int result of the plug-in's controller operations, its Link handlers (signed 32-bit, as a Link returns)
// and the measuring commands' operations, whose int form the interfaces fix.

#include <cstdint>

enum KaVemoResult : std::int32_t {
    KaVemoFailed = 0, // not done, or the message not taken
    KaVemoDone = 1,
};
