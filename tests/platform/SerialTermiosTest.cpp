#include "platform/Dcb.h"
#include "platform/SerialTermios.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using kaplat::Dcb;
using kaplat::DcbFlag;
using kaplat::SerialTermios;

// 9600 baud, 8 data bits, no parity, one stop bit, DTR and RTS on, XON/XOFF characters set.
Dcb Default()
{
    Dcb dcb;
    dcb.BaudRate = 9600;
    dcb.Set(DcbFlag::Binary, 1);
    dcb.Set(DcbFlag::DtrControl, Dcb::DtrEnable);
    dcb.Set(DcbFlag::TXContinueOnXoff, 1);
    dcb.Set(DcbFlag::RtsControl, Dcb::RtsEnable);
    dcb.XonLim = 1;
    dcb.XoffLim = 1;
    dcb.ByteSize = 8;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    return dcb;
}

// A terminal as the kernel hands it out: cooked, echoing, translating line ends.
termios2 Cooked()
{
    termios2 t{};
    t.c_iflag = ICRNL | IXON | BRKINT | ISTRIP;
    t.c_oflag = OPOST | ONLCR;
    t.c_lflag = ICANON | ECHO | ECHOE | ISIG | IEXTEN;
    t.c_cflag = B38400 | CS8 | PARENB | CRTSCTS | HUPCL;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 5;
    return t;
}

TEST(Dcb, FlagWordMatchesTheStoredLayout)
{
    Dcb dcb = Default();
    EXPECT_EQ(dcb.Flags, 0x1091u);
    dcb.Set(DcbFlag::RtsControl, Dcb::RtsHandshake);
    EXPECT_EQ(dcb.Flags, 0x2091u);
    dcb.Set(DcbFlag::RtsControl, Dcb::RtsEnable);
    dcb.Set(DcbFlag::OutX, 1);
    dcb.Set(DcbFlag::InX, 1);
    EXPECT_EQ(dcb.Flags, 0x1391u);
    dcb.Set(DcbFlag::DtrControl, 7); // wider than the field: cut to its two bits
    EXPECT_EQ(dcb.Get(DcbFlag::DtrControl), 3u);
    EXPECT_EQ(dcb.Get(DcbFlag::DsrSensitivity), 0u);
}

struct MappingCase {
    const char* name;
    std::function<void(Dcb&)> change;
    tcflag_t speedCode;
    tcflag_t cflagSet;
    tcflag_t cflagClear;
    tcflag_t iflagSet;
};

TEST(SerialTermios, MapsLineSettingsAndAlwaysGoesRaw)
{
    const MappingCase cases[] = {
        {"9600 8N1", [](Dcb&) {}, B9600, CS8, PARENB | CSTOPB | CRTSCTS, 0},
        {"56000 7E2", [](Dcb& d) { d.BaudRate = 56000; d.ByteSize = 7; d.Parity = Dcb::EvenParity;
                                   d.StopBits = Dcb::TwoStopBits; },
         BOTHER, CS7 | PARENB | CSTOPB, PARODD | CMSPAR, 0},
        {"19200 8O1", [](Dcb& d) { d.BaudRate = 19200; d.Parity = Dcb::OddParity; },
         B19200, CS8 | PARENB | PARODD, CMSPAR | CSTOPB, 0},
        {"mark", [](Dcb& d) { d.Parity = Dcb::MarkParity; }, B9600, PARENB | PARODD | CMSPAR, 0, 0},
        {"space", [](Dcb& d) { d.Parity = Dcb::SpaceParity; }, B9600, PARENB | CMSPAR, PARODD, 0},
        {"5 bits, 1.5 stop bits", [](Dcb& d) { d.ByteSize = 5; d.StopBits = Dcb::One5StopBits; },
         B9600, CS5 | CSTOPB, 0, 0},
        {"CTS flow", [](Dcb& d) { d.Set(DcbFlag::OutxCtsFlow, 1); d.Set(DcbFlag::RtsControl, Dcb::RtsHandshake); },
         B9600, CRTSCTS, 0, 0},
        {"RTS handshake alone", [](Dcb& d) { d.Set(DcbFlag::RtsControl, Dcb::RtsHandshake); },
         B9600, 0, CRTSCTS, 0},
        {"XON/XOFF and parity check", [](Dcb& d) { d.Set(DcbFlag::OutX, 1); d.Set(DcbFlag::InX, 1);
                                                   d.Set(DcbFlag::Parity, 1); },
         B9600, 0, 0, IXON | IXOFF | INPCK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dcb dcb = Default();
        c.change(dcb);
        termios2 t = Cooked();
        ASSERT_EQ(SerialTermios::ToTermios(dcb, t), 0);

        EXPECT_EQ(t.c_cflag & CBAUD, c.speedCode);
        EXPECT_EQ(t.c_cflag & CIBAUD, 0u);
        EXPECT_EQ(t.c_ospeed, dcb.BaudRate);
        EXPECT_EQ(t.c_cflag & c.cflagSet, c.cflagSet);
        EXPECT_EQ(t.c_cflag & c.cflagClear, 0u);
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF | INPCK), c.iflagSet);
        EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), CLOCAL | CREAD);
        EXPECT_EQ(t.c_iflag & (ICRNL | ISTRIP | BRKINT), 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        EXPECT_EQ(t.c_cc[VMIN], 1);
        EXPECT_EQ(t.c_cc[VTIME], 0);
        EXPECT_EQ(t.c_cc[VSTART], 0x11);
        EXPECT_EQ(t.c_cc[VSTOP], 0x13);

        // Reading back overwrites every field that termios holds.
        Dcb back = dcb;
        back.BaudRate = 1;
        back.ByteSize = 0;
        back.Parity = 7;
        back.StopBits = dcb.StopBits == Dcb::OneStopBit ? Dcb::TwoStopBits : Dcb::OneStopBit;
        back.XonChar = back.XoffChar = 0;
        for (const DcbFlag flag : {DcbFlag::OutxCtsFlow, DcbFlag::Parity, DcbFlag::OutX, DcbFlag::InX})
            back.Set(flag, !dcb.Get(flag));
        SerialTermios::FromTermios(t, back);
        EXPECT_EQ(back.BaudRate, dcb.BaudRate);
        EXPECT_EQ(back.ByteSize, dcb.ByteSize);
        EXPECT_EQ(back.Parity, dcb.Parity);
        EXPECT_EQ(back.StopBits == Dcb::OneStopBit, dcb.StopBits == Dcb::OneStopBit);
        EXPECT_EQ(back.XonChar, dcb.XonChar);
        EXPECT_EQ(back.XoffChar, dcb.XoffChar);
        EXPECT_EQ(back.Flags, dcb.Flags);
    }
}

TEST(SerialTermios, RefusesSettingsTheLineCannotTake)
{
    const std::function<void(Dcb&)> cases[] = {
        [](Dcb& d) { d.BaudRate = 0; },
        [](Dcb& d) { d.ByteSize = 4; },
        [](Dcb& d) { d.ByteSize = 9; },
        [](Dcb& d) { d.Parity = 5; },
        [](Dcb& d) { d.StopBits = 3; },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Dcb dcb = Default();
        cases[i](dcb);
        termios2 t = Cooked();
        const termios2 before = t;
        EXPECT_EQ(SerialTermios::ToTermios(dcb, t), EINVAL) << i;
        EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0) << i;
    }
}

} // namespace
