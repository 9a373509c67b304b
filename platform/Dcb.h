#pragma once
// Serial line settings in the 28-byte layout of a Windows device control block, with its packed flag word.

#include <cstdint>

namespace kaplat {

// The bit fields of the flag word, each as shift and width.
enum class DcbFlag : uint8_t {
    Binary,
    Parity,
    OutxCtsFlow,
    OutxDsrFlow,
    DtrControl,
    DsrSensitivity,
    TXContinueOnXoff,
    OutX,
    InX,
    ErrorChar,
    Null,
    RtsControl,
    AbortOnError,
};

struct Dcb {
    static constexpr uint32_t Size = 28;

    static constexpr uint8_t NoParity = 0;
    static constexpr uint8_t OddParity = 1;
    static constexpr uint8_t EvenParity = 2;
    static constexpr uint8_t MarkParity = 3;
    static constexpr uint8_t SpaceParity = 4;

    static constexpr uint8_t OneStopBit = 0;
    static constexpr uint8_t One5StopBits = 1;
    static constexpr uint8_t TwoStopBits = 2;

    static constexpr uint32_t DtrDisable = 0;
    static constexpr uint32_t DtrEnable = 1;
    static constexpr uint32_t DtrHandshake = 2;
    static constexpr uint32_t RtsDisable = 0;
    static constexpr uint32_t RtsEnable = 1;
    static constexpr uint32_t RtsHandshake = 2;
    static constexpr uint32_t RtsToggle = 3;

    uint32_t DCBlength = Size;
    uint32_t BaudRate = 0;
    uint32_t Flags = 0;
    uint16_t wReserved = 0;
    uint16_t XonLim = 0;
    uint16_t XoffLim = 0;
    uint8_t ByteSize = 0;
    uint8_t Parity = 0;
    uint8_t StopBits = 0;
    char XonChar = 0;
    char XoffChar = 0;
    char ErrorChar = 0;
    char EofChar = 0;
    char EvtChar = 0;
    uint16_t wReserved1 = 0;

    constexpr uint32_t Get(DcbFlag flag) const { return (Flags >> Shift(flag)) & Mask(flag); }
    constexpr void Set(DcbFlag flag, uint32_t value)
    {
        Flags = (Flags & ~(Mask(flag) << Shift(flag))) | ((value & Mask(flag)) << Shift(flag));
    }

private:
    static constexpr uint32_t Shift(DcbFlag flag)
    {
        constexpr uint8_t shifts[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 14};
        return shifts[static_cast<int>(flag)];
    }
    static constexpr uint32_t Mask(DcbFlag flag)
    {
        return flag == DcbFlag::DtrControl || flag == DcbFlag::RtsControl ? 3u : 1u;
    }
};

static_assert(sizeof(Dcb) == Dcb::Size);

} // namespace kaplat
