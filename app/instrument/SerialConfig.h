#pragma once
// Line settings of a serial port as a device control block, with its defaults, handshake presets and the
// names the port setup shows.

#include "platform/Dcb.h"

#include <array>
#include <cstdint>
#include <string>

class SerialConfig {
public:
    // Handshake kinds.
    static constexpr std::int32_t HandshakeNone = 1;
    static constexpr std::int32_t HandshakeHardware = 2;
    static constexpr std::int32_t HandshakeXonXoff = 3;

    static constexpr std::array<std::uint32_t, 10> BaudRates = {110,  300,  600,   1200,  2400,
                                                                4800, 9600, 19200, 38400, 56000};

    SerialConfig();

    const kaplat::Dcb& GetDCB() const { return m_dcb; }
    // DCBlength is always 28.
    void SetDCB(const kaplat::Dcb& dcb);
    void SetDefaults();

    void ClearOutputFlowControl();
    void SetNoHandshake();
    // RTS handshake; CTS output flow control stays as it is.
    void SetHardwareHandshake();
    void SetXonXoffHandshake();
    // One of the kinds above; any other value changes nothing.
    void SetHandshake(std::int32_t kind);
    // By the first letter of the normalised name: h hardware, s or x XON/XOFF, anything else none.
    void SetHandshakeByName(const std::wstring& name);

    // 1, or 0 (nothing changed) for a rate outside BaudRates.
    std::int32_t SetBaudRate(std::uint32_t rate);
    // 4 to 8 bits are taken; any other value gives 8.
    void SetByteSize(std::int32_t bits);
    // Exact names "none", "odd", "even" and "1", "1.5", "2": 1, or 0 (nothing changed) for any other name.
    std::int32_t SetParityByName(const std::wstring& name);
    std::int32_t SetStopBitsByName(const std::wstring& name);

    // "None", "Hardware", "XOn XOff", or empty for a combination without a name.
    std::wstring GetHandshakeText() const;
    std::wstring GetParityText() const;
    std::wstring GetStopBitsText() const;
    // Empty for a rate outside BaudRates.
    std::wstring GetBaudRateText() const;
    std::wstring GetByteSizeText() const;

    // Name of a handshake kind; "None" for an unknown kind.
    static std::wstring GetHandshakeName(std::int32_t kind);
    // Name of a parity value; "none" for an unknown value.
    static std::wstring GetParityName(std::int32_t parity);
    // Name of a stop bits value; "1" for an unknown value.
    static std::wstring GetStopBitsName(std::int32_t stopBits);

    // At most 199 characters, ASCII letters in lower case, cut to the first token between blanks, tabs and line
    // ends (the whole text when it holds none).
    static std::wstring NormaliseName(const std::wstring& name);
    // Values read by the first three characters of the normalised name; 0 for any other name.
    static std::int32_t ParityFromName(const std::wstring& name);
    static std::int32_t StopBitsFromName(const std::wstring& name);

private:
    void SetHandshakeFlags(std::uint32_t outX, std::uint32_t inX, std::uint32_t rtsControl);

    kaplat::Dcb m_dcb;
};
