#pragma once
// Character classes of the block text parser: one flag word per byte value.

#include "core/KasoExport.h"

#include <array>
#include <cstdint>

// Flag bits of a character class.
enum : std::int32_t {
    KaChSeparator = 1,
    KaChComment = 2,
    KaChQuote = 4,
    KaChBlockOpen = 8,
    KaChBlockClose = 16,
};

class KASO_API KaChLookup {
public:
    KaChLookup() = default;

    void SetFlags(char c, std::int32_t flags) { m_flags[Index(c)] |= flags; }
    void SetFlags(const char* characters, std::int32_t flags);
    void ClearFlags(char c, std::int32_t flags) { m_flags[Index(c)] &= ~flags; }
    void ClearFlags(const char* characters, std::int32_t flags);
    std::int32_t GetFlags(char c) const { return m_flags[Index(c)]; }

private:
    static unsigned char Index(char c) { return static_cast<unsigned char>(c); }

    std::array<std::int32_t, 256> m_flags{};
};
