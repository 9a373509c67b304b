#include "SerialTermios.h"

#include <cerrno>
#include <cstdint>

namespace kaplat {
namespace {

struct Speed {
    uint32_t rate;
    tcflag_t code;
};

constexpr Speed Speeds[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

constexpr tcflag_t Sizes[] = {CS5, CS6, CS7, CS8};

} // namespace

void SerialTermios::MakeRaw(termios2& t)
{
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | IMAXBEL);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag |= CLOCAL | CREAD;
    // With a non-blocking descriptor a read then returns EAGAIN when nothing is there, and 0 only on hang-up.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
}

int SerialTermios::ToTermios(const Dcb& dcb, termios2& t)
{
    if (dcb.BaudRate == 0 || dcb.ByteSize < 5 || dcb.ByteSize > 8 || dcb.Parity > Dcb::SpaceParity ||
        dcb.StopBits > Dcb::TwoStopBits)
        return EINVAL;

    MakeRaw(t);
    tcflag_t code = BOTHER;
    for (const Speed& s : Speeds) {
        if (s.rate == dcb.BaudRate)
            code = s.code;
    }
    // No input speed of its own: input follows the output speed.
    t.c_cflag &= ~(CBAUD | CIBAUD | CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= code;
    t.c_ispeed = t.c_ospeed = dcb.BaudRate;
    t.c_cflag |= Sizes[dcb.ByteSize - 5];
    switch (dcb.Parity) {
    case Dcb::OddParity: t.c_cflag |= PARENB | PARODD; break;
    case Dcb::EvenParity: t.c_cflag |= PARENB; break;
    case Dcb::MarkParity: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case Dcb::SpaceParity: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    // 1.5 stop bits is what the hardware sends for CSTOPB with 5-bit bytes.
    if (dcb.StopBits != Dcb::OneStopBit)
        t.c_cflag |= CSTOPB;
    if (dcb.Get(DcbFlag::OutxCtsFlow))
        t.c_cflag |= CRTSCTS;

    t.c_iflag &= ~INPCK;
    if (dcb.Get(DcbFlag::Parity))
        t.c_iflag |= INPCK;
    if (dcb.Get(DcbFlag::OutX))
        t.c_iflag |= IXON;
    if (dcb.Get(DcbFlag::InX))
        t.c_iflag |= IXOFF;
    t.c_cc[VSTART] = static_cast<cc_t>(dcb.XonChar);
    t.c_cc[VSTOP] = static_cast<cc_t>(dcb.XoffChar);
    return 0;
}

void SerialTermios::FromTermios(const termios2& t, Dcb& dcb)
{
    const tcflag_t code = t.c_cflag & CBAUD;
    dcb.BaudRate = code == BOTHER ? t.c_ospeed : 0;
    for (const Speed& s : Speeds) {
        if (s.code == code)
            dcb.BaudRate = s.rate;
    }
    for (uint8_t bits = 5; bits <= 8; ++bits) {
        if ((t.c_cflag & CSIZE) == Sizes[bits - 5])
            dcb.ByteSize = bits;
    }
    if (!(t.c_cflag & PARENB))
        dcb.Parity = Dcb::NoParity;
    else if (t.c_cflag & CMSPAR)
        dcb.Parity = (t.c_cflag & PARODD) ? Dcb::MarkParity : Dcb::SpaceParity;
    else
        dcb.Parity = (t.c_cflag & PARODD) ? Dcb::OddParity : Dcb::EvenParity;
    if (!(t.c_cflag & CSTOPB))
        dcb.StopBits = Dcb::OneStopBit;
    else if (dcb.StopBits != Dcb::One5StopBits)
        dcb.StopBits = Dcb::TwoStopBits;

    dcb.Set(DcbFlag::OutxCtsFlow, (t.c_cflag & CRTSCTS) ? 1 : 0);
    if (t.c_cflag & CRTSCTS)
        dcb.Set(DcbFlag::RtsControl, Dcb::RtsHandshake);
    dcb.Set(DcbFlag::Parity, (t.c_iflag & INPCK) ? 1 : 0);
    dcb.Set(DcbFlag::OutX, (t.c_iflag & IXON) ? 1 : 0);
    dcb.Set(DcbFlag::InX, (t.c_iflag & IXOFF) ? 1 : 0);
    dcb.XonChar = static_cast<char>(t.c_cc[VSTART]);
    dcb.XoffChar = static_cast<char>(t.c_cc[VSTOP]);
    dcb.DCBlength = Dcb::Size;
}

} // namespace kaplat
