#include "app/instrument/SerialConfig.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using kaplat::Dcb;
using kaplat::DcbFlag;

std::array<std::uint8_t, Dcb::Size> Bytes(const Dcb& dcb)
{
    std::array<std::uint8_t, Dcb::Size> bytes{};
    std::memcpy(bytes.data(), &dcb, bytes.size());
    return bytes;
}

TEST(SerialConfig, DefaultsAreTheStoredDeviceControlBlock)
{
    const std::array<std::uint8_t, Dcb::Size> expected = {
        0x1C, 0, 0, 0, 0x80, 0x25, 0, 0, 0x91, 0x10, 0, 0, 0, 0, 1, 0, 1, 0, 8, 0, 0, 0x11, 0x13, 0, 0, 0, 0, 0};
    SerialConfig config;
    EXPECT_EQ(Bytes(config.GetDCB()), expected);

    Dcb changed = config.GetDCB();
    changed.DCBlength = 12;
    changed.BaudRate = 19200;
    changed.Flags = 0x7FFF;
    config.SetDCB(changed);
    EXPECT_EQ(config.GetDCB().DCBlength, 28u);
    EXPECT_EQ(config.GetDCB().BaudRate, 19200u);
    config.SetDefaults();
    EXPECT_EQ(Bytes(config.GetDCB()), expected);
}

struct HandshakeCase {
    std::wstring name;
    std::uint32_t flags;
    const wchar_t* text;
};

TEST(SerialConfig, HandshakeNamesPickTheirPreset)
{
    const HandshakeCase cases[] = {
        {L"Hardware", 0x2091, L"Hardware"},
        {L"  hw", 0x2091, L"Hardware"},
        {L"XOn XOff", 0x1391, L"XOn XOff"},
        {L"software", 0x1391, L"XOn XOff"},
        {L"None", 0x1091, L"None"},
        {L"", 0x1091, L"None"},
        {L"RTS", 0x1091, L"None"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        SerialConfig config;
        config.SetXonXoffHandshake();
        config.SetHandshake(SerialConfig::HandshakeHardware);
        config.SetHandshakeByName(c.name);
        EXPECT_EQ(config.GetDCB().Flags, c.flags);
        EXPECT_EQ(config.GetHandshakeText(), c.text);
    }
}

TEST(SerialConfig, HandshakePresetsByKind)
{
    SerialConfig config;
    config.SetHandshake(SerialConfig::HandshakeXonXoff);
    EXPECT_EQ(config.GetDCB().Flags, 0x1391u);
    config.SetHandshake(4);
    EXPECT_EQ(config.GetDCB().Flags, 0x1391u) << "an unknown kind changes nothing";

    // The hardware preset leaves CTS flow control as it is; the none preset undoes what the others set.
    Dcb dcb = config.GetDCB();
    dcb.Set(DcbFlag::OutxCtsFlow, 1);
    dcb.Set(DcbFlag::AbortOnError, 1);
    dcb.Set(DcbFlag::TXContinueOnXoff, 0);
    config.SetDCB(dcb);
    config.SetHandshake(SerialConfig::HandshakeHardware);
    EXPECT_EQ(config.GetDCB().Get(DcbFlag::OutxCtsFlow), 1u);
    EXPECT_EQ(config.GetDCB().Get(DcbFlag::AbortOnError), 0u);
    config.SetHandshake(SerialConfig::HandshakeNone);
    EXPECT_EQ(config.GetDCB().Get(DcbFlag::TXContinueOnXoff), 1u);
    config.ClearOutputFlowControl();
    EXPECT_EQ(config.GetDCB().Flags, 0x1091u);

    // A combination without a name shows none.
    dcb = config.GetDCB();
    dcb.Set(DcbFlag::OutX, 1);
    dcb.Set(DcbFlag::RtsControl, Dcb::RtsHandshake);
    config.SetDCB(dcb);
    EXPECT_EQ(config.GetHandshakeText(), L"");
    EXPECT_EQ(SerialConfig::GetHandshakeName(7), L"None");
}

TEST(SerialConfig, SettersTakeOnlyTheValuesOfTheirTables)
{
    SerialConfig config;
    EXPECT_EQ(config.SetBaudRate(57600), 0);
    EXPECT_EQ(config.GetDCB().BaudRate, 9600u);
    EXPECT_EQ(config.SetBaudRate(56000), 1);
    EXPECT_EQ(config.GetBaudRateText(), L"56000");

    const std::pair<int, int> sizes[] = {{9, 8}, {3, 8}, {4, 4}, {7, 7}, {8, 8}};
    for (const auto& [bits, expected] : sizes) {
        config.SetByteSize(bits);
        EXPECT_EQ(config.GetDCB().ByteSize, expected) << bits;
    }
    EXPECT_EQ(config.GetByteSizeText(), L"8");

    EXPECT_EQ(config.SetParityByName(L"even"), 1);
    EXPECT_EQ(config.GetDCB().Parity, Dcb::EvenParity);
    EXPECT_EQ(config.SetParityByName(L"None"), 0) << "parity names match exactly";
    EXPECT_EQ(config.GetParityText(), L"even");
    EXPECT_EQ(config.SetParityByName(L"odd"), 1);
    EXPECT_EQ(config.GetParityText(), L"odd");

    EXPECT_EQ(config.SetStopBitsByName(L"1.5"), 1);
    EXPECT_EQ(config.GetDCB().StopBits, Dcb::One5StopBits);
    EXPECT_EQ(config.SetStopBitsByName(L"3"), 0);
    EXPECT_EQ(config.GetStopBitsText(), L"1.5");
}

TEST(SerialConfig, ValuesOutsideTheTablesShowTheirFallbackText)
{
    SerialConfig config;
    Dcb dcb = config.GetDCB();
    dcb.BaudRate = 57600;
    dcb.Parity = Dcb::MarkParity;
    dcb.StopBits = 7;
    dcb.ByteSize = 5;
    config.SetDCB(dcb);
    EXPECT_EQ(config.GetBaudRateText(), L"");
    EXPECT_EQ(config.GetParityText(), L"none");
    EXPECT_EQ(config.GetStopBitsText(), L"1");
    EXPECT_EQ(config.GetByteSizeText(), L"5");
}

TEST(SerialConfig, NamesAreNormalisedToTheirFirstToken)
{
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"  XOn XOff", L"xon"},
        {L"HARDWARE\thandshake", L"hardware"},
        {L"\r\nOdd", L"odd"},
        {L"", L""},
        {L" \t ", L" \t "},
        {L"\u00C4RGER", L"\u00C4rger"},
        {std::wstring(250, L'A'), std::wstring(199, L'a')},
    };
    for (const auto& [name, normalised] : cases)
        EXPECT_EQ(SerialConfig::NormaliseName(name), normalised);

    EXPECT_EQ(SerialConfig::ParityFromName(L"Even parity"), Dcb::EvenParity);
    EXPECT_EQ(SerialConfig::ParityFromName(L"ODD"), Dcb::OddParity);
    EXPECT_EQ(SerialConfig::ParityFromName(L"mark"), 0);
    EXPECT_EQ(SerialConfig::StopBitsFromName(L"1.5 bits"), Dcb::One5StopBits);
    EXPECT_EQ(SerialConfig::StopBitsFromName(L"2"), Dcb::TwoStopBits);
    EXPECT_EQ(SerialConfig::StopBitsFromName(L"two"), 0);
}

} // namespace
