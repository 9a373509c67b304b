#include "app/instrument/SerialConfig.h"

#include "core/util/KaString.h"

#include <algorithm>

namespace {

using kaplat::Dcb;
using kaplat::DcbFlag;

struct NamedValue {
    const wchar_t* name;
    std::int32_t value;
};

constexpr NamedValue ParityNames[] = {{L"none", Dcb::NoParity}, {L"even", Dcb::EvenParity}, {L"odd", Dcb::OddParity}};
constexpr NamedValue StopBitsNames[] = {
    {L"1", Dcb::OneStopBit}, {L"1.5", Dcb::One5StopBits}, {L"2", Dcb::TwoStopBits}};
constexpr NamedValue HandshakeNames[] = {{L"None", SerialConfig::HandshakeNone},
                                         {L"Hardware", SerialConfig::HandshakeHardware},
                                         {L"XOn XOff", SerialConfig::HandshakeXonXoff}};

template <std::size_t N>
const NamedValue* FindName(const NamedValue (&table)[N], const std::wstring& name)
{
    for (const NamedValue& n : table) {
        if (name == n.name)
            return &n;
    }
    return nullptr;
}

template <std::size_t N>
std::wstring NameOf(const NamedValue (&table)[N], std::int32_t value)
{
    for (const NamedValue& n : table) {
        if (n.value == value)
            return n.name;
    }
    return table[0].name;
}

} // namespace

SerialConfig::SerialConfig()
{
    SetDefaults();
}

void SerialConfig::SetDCB(const Dcb& dcb)
{
    m_dcb = dcb;
    m_dcb.DCBlength = Dcb::Size;
}

void SerialConfig::SetDefaults()
{
    m_dcb = Dcb{};
    m_dcb.BaudRate = 9600;
    m_dcb.Set(DcbFlag::Binary, 1);
    m_dcb.Set(DcbFlag::DtrControl, Dcb::DtrEnable);
    m_dcb.Set(DcbFlag::TXContinueOnXoff, 1);
    m_dcb.Set(DcbFlag::RtsControl, Dcb::RtsEnable);
    m_dcb.XonLim = 1;
    m_dcb.XoffLim = 1;
    m_dcb.ByteSize = 8;
    m_dcb.Parity = Dcb::NoParity;
    m_dcb.StopBits = Dcb::OneStopBit;
    m_dcb.XonChar = 0x11;
    m_dcb.XoffChar = 0x13;
}

void SerialConfig::ClearOutputFlowControl()
{
    m_dcb.Set(DcbFlag::OutxCtsFlow, 0);
    m_dcb.Set(DcbFlag::OutxDsrFlow, 0);
}

void SerialConfig::SetNoHandshake()
{
    SetHandshakeFlags(0, 0, Dcb::RtsEnable);
    m_dcb.Set(DcbFlag::TXContinueOnXoff, 1);
}

void SerialConfig::SetHardwareHandshake()
{
    SetHandshakeFlags(0, 0, Dcb::RtsHandshake);
}

void SerialConfig::SetXonXoffHandshake()
{
    SetHandshakeFlags(1, 1, Dcb::RtsEnable);
}

void SerialConfig::SetHandshakeFlags(std::uint32_t outX, std::uint32_t inX, std::uint32_t rtsControl)
{
    m_dcb.Set(DcbFlag::OutX, outX);
    m_dcb.Set(DcbFlag::InX, inX);
    m_dcb.Set(DcbFlag::RtsControl, rtsControl);
    m_dcb.Set(DcbFlag::AbortOnError, 0);
}

void SerialConfig::SetHandshake(std::int32_t kind)
{
    switch (kind) {
    case HandshakeNone: SetNoHandshake(); break;
    case HandshakeHardware: SetHardwareHandshake(); break;
    case HandshakeXonXoff: SetXonXoffHandshake(); break;
    default: break;
    }
}

void SerialConfig::SetHandshakeByName(const std::wstring& name)
{
    const std::wstring normalised = NormaliseName(name);
    const wchar_t first = normalised.empty() ? L'\0' : normalised[0];
    if (first == L'h')
        SetHardwareHandshake();
    else if (first == L's' || first == L'x')
        SetXonXoffHandshake();
    else
        SetNoHandshake();
}

std::int32_t SerialConfig::SetBaudRate(std::uint32_t rate)
{
    if (std::find(BaudRates.begin(), BaudRates.end(), rate) == BaudRates.end())
        return 0;
    m_dcb.BaudRate = rate;
    return 1;
}

void SerialConfig::SetByteSize(std::int32_t bits)
{
    m_dcb.ByteSize = static_cast<std::uint8_t>(bits >= 4 && bits <= 8 ? bits : 8);
}

std::int32_t SerialConfig::SetParityByName(const std::wstring& name)
{
    const NamedValue* found = FindName(ParityNames, name);
    if (!found)
        return 0;
    m_dcb.Parity = static_cast<std::uint8_t>(found->value);
    return 1;
}

std::int32_t SerialConfig::SetStopBitsByName(const std::wstring& name)
{
    const NamedValue* found = FindName(StopBitsNames, name);
    if (!found)
        return 0;
    m_dcb.StopBits = static_cast<std::uint8_t>(found->value);
    return 1;
}

std::wstring SerialConfig::GetHandshakeText() const
{
    const std::uint32_t outX = m_dcb.Get(DcbFlag::OutX);
    const std::uint32_t rts = m_dcb.Get(DcbFlag::RtsControl);
    if (outX == 0 && rts == Dcb::RtsHandshake)
        return GetHandshakeName(HandshakeHardware);
    if (outX == 1 && rts == Dcb::RtsEnable)
        return GetHandshakeName(HandshakeXonXoff);
    if (outX == 0 && rts == Dcb::RtsEnable)
        return GetHandshakeName(HandshakeNone);
    return {};
}

std::wstring SerialConfig::GetParityText() const
{
    return GetParityName(m_dcb.Parity);
}

std::wstring SerialConfig::GetStopBitsText() const
{
    return GetStopBitsName(m_dcb.StopBits);
}

std::wstring SerialConfig::GetBaudRateText() const
{
    if (std::find(BaudRates.begin(), BaudRates.end(), m_dcb.BaudRate) == BaudRates.end())
        return {};
    return std::to_wstring(m_dcb.BaudRate);
}

std::wstring SerialConfig::GetByteSizeText() const
{
    return std::to_wstring(m_dcb.ByteSize);
}

std::wstring SerialConfig::GetHandshakeName(std::int32_t kind)
{
    return NameOf(HandshakeNames, kind);
}

std::wstring SerialConfig::GetParityName(std::int32_t parity)
{
    return NameOf(ParityNames, parity);
}

std::wstring SerialConfig::GetStopBitsName(std::int32_t stopBits)
{
    return NameOf(StopBitsNames, stopBits);
}

std::wstring SerialConfig::NormaliseName(const std::wstring& name)
{
    constexpr std::size_t MaxLength = 199;
    constexpr wchar_t Delimiters[] = L" \t\n\r";
    std::wstring text = name.substr(0, MaxLength);
    StringToLower(&text);
    const std::size_t start = text.find_first_not_of(Delimiters);
    if (start == std::wstring::npos)
        return text;
    const std::size_t end = text.find_first_of(Delimiters, start);
    return text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

std::int32_t SerialConfig::ParityFromName(const std::wstring& name)
{
    constexpr NamedValue prefixes[] = {{L"non", Dcb::NoParity}, {L"eve", Dcb::EvenParity}, {L"odd", Dcb::OddParity}};
    const NamedValue* found = FindName(prefixes, NormaliseName(name).substr(0, 3));
    return found ? found->value : 0;
}

std::int32_t SerialConfig::StopBitsFromName(const std::wstring& name)
{
    const NamedValue* found = FindName(StopBitsNames, NormaliseName(name).substr(0, 3));
    return found ? found->value : 0;
}
