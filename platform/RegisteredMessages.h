#pragma once
// Registered window message names: each name gets one id from 0xC000 upwards for the life of the process.

#include "PlatformExport.h"

#include <cstdint>
#include <string_view>

namespace kaplat {

class PLATFORM_API RegisteredMessages {
public:
    static constexpr uint32_t FirstId = 0xC000;

    // The id of the name (compared without case), registered on first use; 0 for an empty name.
    static uint32_t Register(std::string_view name);
};

} // namespace kaplat
