// The serial port setup, the terminal and the instrument test dialog, against a simulated instrument on a
// pseudo-terminal.
#include "app/instrument/CVemoDriver.h"
#include "app/instrument/KaTheodolit.h"
#include "app/ui/instrument/CDlgSerialSetup.h"
#include "app/ui/instrument/CDlgVemoTest.h"
#include "app/ui/settings/CPropPageEinstellungen.h"
#include "app/ui/instrument/CTerminalRichEdit.h"
#include "app/ui/measure/CVemoMeasurementListCtrl.h"
#include "app/ui/instrument/KaPortAccess.h"
#include "app/ui/instrument/KaSerialSetup.h"
#include "app/ui/instrument/KaTerminalFormatter.h"
#include "app/ui/text/KaVemoStrings.h"
#include "core/util/KaTextCodec.h"
#include "tests/support/InstrumentSimulator.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TempRegistry.h"
#include "tests/support/WaitUntil.h"
#include "uikit/KaFileDialog.h"
#include "uikit/KaQtPlatform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Kind = KaTerminalFormatter::Kind;
using TermRun = KaTerminalFormatter::Run;
using testsupport::InstrumentSimulator;

using testsupport::kPatience;
using testsupport::kPatienceMs;

// Controls carry their numeric id as the Qt object name, so the id is looked up as decimal text.
// The result is null when the dialog has no combo box of that id, and most callers use it without
// a check.
QComboBox* Combo(QDialog& dialog, int id)
{
    return dialog.findChild<QComboBox*>(QString::number(id));
}

// The instrument of the program with a driver, connected to a simulated instrument.
struct LinkedInstrument {
    // The members are built in the order of their declaration before this body runs, so the
    // simulator already has its port path when the instrument connects. Connect answers 0 on
    // success. The outcome goes into a flag because gtest's ASSERT macros cannot be used in a
    // constructor, so each test asserts the flag first.
    explicit LinkedInstrument(const char* driverPath)
    {
        driver.Load(string2wstring(driverPath));
        connected = instrument.Connect(string2wstring(simulator.PortPath())) == 0;
    }
    // This body runs before any member is destroyed, so the instrument shuts down while its driver
    // and the simulated line still exist.
    ~LinkedInstrument() { instrument.Shutdown(); }

    KaQtPlatform platform{"KaVemo"};
    kasotest::TempRegistry reg;
    InstrumentSimulator simulator{InstrumentSimulator::Protocol::GeoCom};
    CVemoDriver driver;
    // Keeps a pointer to the driver above, so the driver has to be declared first: it is then
    // built before the instrument and destroyed after it.
    KaTheodolit instrument{&driver};
    bool connected = false;
};

} // namespace

// Show turns a configuration into the texts of the dialog and Apply writes such texts back. What
// an empty text means differs from field to field, and the two Apply calls go through the cases in
// turn on the same configuration, so the second depends on what the first left.
TEST(SerialSetup, OkTakesTheListsTexts)
{
    SerialConfig config;
    config.SetBaudRate(9600);
    config.SetByteSize(5);
    const KaSerialSetup::Texts shown = KaSerialSetup::Show(config);
    EXPECT_EQ(shown.baudRate, L"9600");
    EXPECT_EQ(shown.dataBits, L"5") << "not in the list: nothing selected";

    // After the first text come baud rate, data bits, parity, stop bits and handshake. Data bits
    // are left empty here while the configuration holds 5, so the 8 below is a default being set
    // and not the old value kept.
    KaSerialSetup::Apply({L"", L"19200", L"", L"even", L"2", L"XOn XOff"}, config);
    EXPECT_EQ(config.GetDCB().BaudRate, 19200u);
    EXPECT_EQ(config.GetByteSizeText(), L"8") << "an empty data bits text gives 8";
    EXPECT_EQ(config.GetParityText(), L"even");
    EXPECT_EQ(config.GetStopBitsText(), L"2");
    EXPECT_EQ(config.GetHandshakeText(), L"XOn XOff");

    kaplat::Dcb dcb = config.GetDCB();
    // The rate is put straight into the control block. Show has no text for 57600 and gives an
    // empty one, which is why Apply must read an empty rate as "keep": otherwise OK without a
    // change would lose the rate.
    dcb.BaudRate = 57600;
    config.SetDCB(dcb);
    EXPECT_EQ(KaSerialSetup::Show(config).baudRate, L"");
    // Only the data bits are given. The handshake still stands at XOn XOff from the first Apply,
    // so None below shows that an empty handshake resets it, unlike empty parity and stop bits.
    KaSerialSetup::Apply({L"", L"", L"7", L"", L"", L""}, config);
    EXPECT_EQ(config.GetDCB().BaudRate, 57600u) << "an empty rate keeps the old one";
    EXPECT_EQ(config.GetParityText(), L"even") << "unselected parity and stop bits stay";
    EXPECT_EQ(config.GetStopBitsText(), L"2");
    EXPECT_EQ(config.GetHandshakeText(), L"None") << "an unselected handshake sets none";
    EXPECT_EQ(config.GetByteSizeText(), L"7");
}

// PortEntry shortens a path for the list and PortPath makes a path of it again. Only a name
// directly below /dev loses its folder: /dev/pts/3 has a further folder and stays whole in both
// directions.
TEST(SerialSetup, PortsAreNamedBelowDev)
{
    EXPECT_EQ(KaSerialSetup::PortEntry(L"/dev/ttyUSB0"), L"ttyUSB0");
    EXPECT_EQ(KaSerialSetup::PortEntry(L"/dev/pts/3"), L"/dev/pts/3");
    EXPECT_EQ(KaSerialSetup::PortPath(L"ttyUSB0"), L"/dev/ttyUSB0");
    EXPECT_EQ(KaSerialSetup::PortPath(L"/dev/pts/3"), L"/dev/pts/3");
    // COM names count from 1 and the ttyS devices from 0, so COM2 is ttyS1.
    EXPECT_EQ(KaSerialSetup::PortPath(L"COM2"), L"/dev/ttyS1");
    EXPECT_EQ(KaSerialSetup::PortPath(L""), L"/dev/") << "no port: a name that does not open";
    const std::vector<std::wstring> entries = {L"ttyS0", L"ttyUSB0", L"ttyACM1"};
    EXPECT_EQ(KaSerialSetup::SelectedPort(entries, L"/dev/ttyUSB0"), 1);
    // COM1 is ttyS0, the entry at index 0. Index 0 is also the answer for a port that is not in
    // the list, as for ttyUSB7 below; -1 comes back only when the list has no entries to select.
    EXPECT_EQ(KaSerialSetup::SelectedPort(entries, L"\\\\.\\COM1"), 0);
    EXPECT_EQ(KaSerialSetup::SelectedPort(entries, L"/dev/ttyACM1"), 2);
    EXPECT_EQ(KaSerialSetup::SelectedPort(entries, L"/dev/ttyUSB7"), 0);
    EXPECT_EQ(KaSerialSetup::SelectedPort({}, L"/dev/ttyUSB0"), -1);
}

// The list holds the enumerated ports and, when none of them is it, the port in use: a link to a device, a
// pseudo-terminal, a device unplugged just now. That port is selected, so OK without a change keeps it.
TEST(SerialSetup, ThePortInUseIsListedAndSelected)
{
    // The enumerated ports and the port in use are given as paths or COM names, the expected
    // entries in the short form the list shows. The index counts in those expected entries.
    struct Case {
        std::vector<std::wstring> enumerated;
        std::wstring inUse;
        std::vector<std::wstring> entries;
        int selected;
    };
    const std::wstring byId = L"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    // With ttyS0 and ttyS1 enumerated, /dev/pts/3 is appended and selected at index 2. COM2 in the
    // same list is recognised as ttyS1, so nothing is appended and index 1 is selected, where the
    // fallback would give 0. An empty port adds no entry and leaves the first one selected.
    const Case cases[] = {
        {{L"/dev/ttyS0", L"/dev/ttyUSB0"}, L"/dev/ttyUSB0", {L"ttyS0", L"ttyUSB0"}, 1},
        {{L"/dev/ttyS0"}, L"/dev/ttyUSB0", {L"ttyS0", L"ttyUSB0"}, 1},
        {{L"/dev/ttyS0"}, byId, {L"ttyS0", byId}, 1},
        {{L"/dev/ttyS0", L"/dev/ttyS1"}, L"/dev/pts/3", {L"ttyS0", L"ttyS1", L"/dev/pts/3"}, 2},
        {{L"/dev/ttyS0", L"/dev/ttyS1"}, L"\\\\.\\COM2", {L"ttyS0", L"ttyS1"}, 1},
        {{}, L"/dev/ttyACM0", {L"ttyACM0"}, 0},
        {{L"/dev/ttyS0"}, L"", {L"ttyS0"}, 0},
    };
    for (const Case& c : cases) {
        // The selection is looked up in the list just built, as an appended port has an index only
        // there.
        const std::vector<std::wstring> entries = KaSerialSetup::PortEntries(c.enumerated, c.inUse);
        EXPECT_EQ(entries, c.entries) << wstring2string(c.inUse);
        EXPECT_EQ(KaSerialSetup::SelectedPort(entries, c.inUse), c.selected) << wstring2string(c.inUse);
    }
}

// OK keeps the port in use when nothing was changed, and takes a path typed in.
TEST(SerialSetup, OkKeepsThePortOrTakesATypedPath)
{
    const std::wstring byId = L"/dev/serial/by-id/usb-Leica_TS-if00-port0";
    // Each pair is the text typed in and the port expected after OK. An empty text stands for
    // leaving the field alone, which must give back the port the dialog was opened with.
    const std::pair<std::wstring, std::wstring> cases[] = {{L"", byId}, {L"/tmp/kavemo-instrument", L"/tmp/kavemo-instrument"}};
    for (const auto& [typed, expected] : cases) {
        KaQtPlatform platform{"KaVemo"};
        CDlgSerialSetup dialog(nullptr, nullptr, byId, SerialConfig());
        // DoModal does not return until the dialog is closed, so the second function does its work
        // while the dialog is up and has to end by closing it. The chosen port is read afterwards.
        kasotest::WithModalDialog([&] { dialog.DoModal(); },
                                  [&](QDialog& shown) {
                                      QComboBox* port = Combo(shown, CDlgSerialSetup::IdPort);
                                      EXPECT_EQ(port->currentText().toStdWString(), byId);
                                      if (!typed.empty())
                                          port->setEditText(QString::fromStdWString(typed));
                                      // The buttons are named by their ids too: 1 is OK, as IDOK
                                      // in the Windows API.
                                      shown.findChild<QPushButton*>("1")->click();
                                  });
        EXPECT_EQ(dialog.GetPortName(), expected);
    }
}

// The lists' entries are in the program's language; the configuration gets the names it knows.
TEST(SerialSetup, ParityAndHandshakeShowInTheProgramsLanguage)
{
    KaQtPlatform platform{"KaVemo"};
    SerialConfig config;
    // The configuration takes the English name. The dialog has to show it as "ungerade" and turn
    // the chosen "gerade" back into "even" on OK; a translated text must not reach the
    // configuration.
    config.SetParityByName(L"odd");
    CDlgSerialSetup dialog(nullptr, nullptr, L"/dev/ttyUSB0", config);
    kasotest::WithModalDialog([&] { dialog.DoModal(); },
                              [&](QDialog& shown) {
                                  EXPECT_EQ(Combo(shown, CDlgSerialSetup::IdParity)->currentText(), "ungerade");
                                  EXPECT_EQ(Combo(shown, CDlgSerialSetup::IdHandshake)->currentText(), "Kein");
                                  Combo(shown, CDlgSerialSetup::IdParity)->setCurrentText("gerade");
                                  Combo(shown, CDlgSerialSetup::IdHandshake)->setCurrentText("XOn XOff");
                                  shown.findChild<QPushButton*>("1")->click();
                              });
    EXPECT_EQ(dialog.GetConfig().GetParityText(), L"even");
    EXPECT_EQ(dialog.GetConfig().GetHandshakeText(), L"XOn XOff");
}

// The window is wide enough for its whole title beside the title bar's icon and buttons.
TEST(SerialSetup, TheTitleIsNotCut)
{
    KaQtPlatform platform{"KaVemo"};
    CDlgSerialSetup dialog(nullptr, nullptr, L"/dev/ttyUSB0", SerialConfig());
    kasotest::WithModalDialog([&] { dialog.DoModal(); }, [&](QDialog& shown) {
        QFont title = shown.font();
        // The title is measured with the dialog's own font in bold, and 120 pixels are added for
        // the icon and the buttons. A title 200 pixels long would therefore need a window at least
        // 320 wide.
        title.setBold(true);
        EXPECT_EQ(shown.windowTitle(), "Schnittstellenkonfiguration");
        EXPECT_GE(shown.width(), QFontMetrics(title).horizontalAdvance(shown.windowTitle()) + 120)
            << shown.width();
    });
}

// An ordinary file plays the device: the messages are built from its owner, group and mode, so
// changing these is enough to go through the cases. The error codes are handed in directly and
// nothing is opened.
TEST(SerialSetup, ARefusedPortNamesTheGroupToJoin)
{
    ScopedTempFolder folder;
    const std::string device = folder.Path("ttyUSB9");
    std::ofstream(device) << "";
    // A group this process is not in.
    std::vector<gid_t> mine(64);
    // getgroups answers -1 on failure. Without the lower bound of 0 that would become a huge size
    // in the conversion and resize would throw.
    mine.resize(static_cast<std::size_t>(std::max(getgroups(int(mine.size()), mine.data()), 0)));
    // POSIX leaves open whether getgroups includes the effective group, so it is added here; a
    // duplicate does no harm to the search.
    mine.push_back(getegid());
    // Counts up to the first group number the process does not have: with 20 and 21 in the list it
    // ends at 22.
    gid_t other = 20;
    while (std::find(mine.begin(), mine.end(), other) != mine.end())
        ++other;
    // On Linux, giving a file to a group its owner is not in takes extra privileges. Without them
    // the test ends here with a failure.
    ASSERT_EQ(chown(device.c_str(), getuid(), other), 0);
    // The group may read and write, so joining it would really give access. Only then is the
    // advice with the adduser command expected.
    ASSERT_EQ(chmod(device.c_str(), 0660), 0);
    // The group's name is optional; an empty text stands for "not found" and fails the next check.
    const std::string group = wstring2string(KaPortAccess::DeviceGroup(string2wstring(device)).value_or(L""));
    EXPECT_FALSE(group.empty());
    const std::string text = wstring2string(KaPortAccess::Message(EACCES, string2wstring(device)));
    EXPECT_NE(text.find(device), std::string::npos) << text;
    EXPECT_NE(text.find("Gruppe \"" + group + "\""), std::string::npos) << text;
    EXPECT_NE(text.find("adduser $USER " + group), std::string::npos) << text;
    // EPERM is treated as a refusal like EACCES. This path does not exist, so there is no group to
    // read from it, and the message falls back to dialout.
    EXPECT_NE(wstring2string(KaPortAccess::Message(EPERM, L"/nonexistent/tty")).find("\"dialout\""), std::string::npos);
    // Message speaks only about access rights. For a busy port, and for a missing one further
    // down, it stays empty, and NotOpenedMessage gives the reason instead.
    EXPECT_EQ(KaPortAccess::Message(EBUSY, string2wstring(device)), L"");
    const std::string notOpened = wstring2string(KaPortAccess::NotOpenedMessage(EACCES, string2wstring(device)));
    // rfind with position 0 can only match at the start, so comparing it with 0 tests for a
    // prefix. The access text then follows after a blank line.
    EXPECT_EQ(notOpened.rfind("Die Schnittstelle, an die der Theodolit", 0), 0u);
    EXPECT_NE(notOpened.find("\n\n" + text), std::string::npos) << "the access text names the device" << notOpened;
    EXPECT_EQ(KaPortAccess::Message(ENOENT, string2wstring(device)), L"");
    EXPECT_NE(wstring2string(KaPortAccess::NotOpenedMessage(EBUSY, string2wstring(device)))
                  .find(device + " konnte nicht geöffnet werden: ein anderes Programm benutzt sie."),
              std::string::npos);
    EXPECT_NE(wstring2string(KaPortAccess::NotOpenedMessage(EIO, string2wstring(device))).find(std::strerror(EIO)),
              std::string::npos)
        << "any other reason in the system's words";
    const std::string noneChosen = wstring2string(KaPortAccess::NotOpenedMessage(ENOENT, L""));
    EXPECT_NE(noneChosen.find("keine Schnittstelle eingestellt"), std::string::npos) << noneChosen;
    // Two blanks in a row would appear if the sentence for a named port were filled with an empty
    // name.
    EXPECT_EQ(noneChosen.find("Die Schnittstelle  "), std::string::npos) << "no empty port name" << noneChosen;

    // Where joining a group does not help, no group is advised: a device of root's group, one whose group may
    // not write it, one of a group this process is in already.
    const std::string noAdvice = "der Beitritt zu einer Gruppe gibt diesem Benutzer keinen Zugriff";
    // Each row spoils one condition for the advice: the group is root's, the mode 0640 lets the
    // group only read, or the process is a member already and was refused all the same.
    const struct {
        const char* what;
        gid_t group;
        mode_t mode;
    } unhelpful[] = {{"root", 0, 0660}, {"group may only read", other, 0640}, {"in the group already", getegid(), 0660}};
    for (const auto& u : unhelpful) {
        SCOPED_TRACE(u.what);
        if (chown(device.c_str(), getuid(), u.group) != 0)
            continue; // this user may not give the file to root's group
        ASSERT_EQ(chmod(device.c_str(), u.mode), 0);
        const std::string refused = wstring2string(KaPortAccess::Message(EACCES, string2wstring(device)));
        EXPECT_NE(refused.find(noAdvice), std::string::npos) << refused;
        EXPECT_EQ(refused.find("adduser"), std::string::npos) << refused;
    }
}

// The formatter keeps its state between calls, so the order of the Append calls matters. The break
// after a CR LF is held back: the first call ends with the name of LF, and the break opens the
// next call's runs.
TEST(Terminal, ControlCharactersAreNamedAndLinesBreak)
{
    KaTerminalFormatter formatter;
    EXPECT_EQ(formatter.Append(L"12.5\r\n", Kind::Received),
              (std::vector<TermRun>{
                  {Kind::Received, L"12.5"}, {Kind::ControlName, L" CR "}, {Kind::ControlName, L" LF "}}));
    EXPECT_EQ(formatter.Append(L"ok", Kind::Sent),
              (std::vector<TermRun>{{Kind::LineBreak, L"\n"}, {Kind::Sent, L"ok"}}));
    // The line holds "ok" at this point, and ETX starts a new one. CR and LF stay on the line they
    // end, as the first call shows. TAB in the next call breaks the line after "a" in the same
    // way.
    EXPECT_EQ(formatter.Append(L"\x03", Kind::Received),
              (std::vector<TermRun>{{Kind::LineBreak, L"\n"}, {Kind::ControlName, L" ETX"}}));
    EXPECT_EQ(formatter.Append(L"a\tb", Kind::Received),
              (std::vector<TermRun>{{Kind::Received, L"a"},
                                {Kind::LineBreak, L"\n"},
                                {Kind::ControlName, L" TAB "},
                                {Kind::Received, L"b"}}));
    // 0 and 31 are the two ends of the range of control characters below the blank.
    EXPECT_STREQ(KaTerminalFormatter::ControlName(0), L" NUL");
    EXPECT_STREQ(KaTerminalFormatter::ControlName(31), L" US ");

    CTerminalRichEdit pane;
    // The bytes arrive one by one as the line delivers them. The loop variable is unsigned so that
    // 0xE4 stays 228 where char is signed. Received bytes are read as Windows-1252, where 0xE4 is
    // ä; sent text is UTF-8.
    for (unsigned char byte : std::string("12.5\r\nx\xe4"))
        pane.AppendReceivedByte(byte);
    pane.AppendSentText("ACK\xc3\xbc");
    // The literal is split before ACK because A and C are hexadecimal digits and would be drawn
    // into the escape \xa4. mid(1) drops the leading blank, so the pane is expected to begin with
    // 12.5. Going from received to sent text does not break the line.
    EXPECT_EQ(pane.toPlainText(), QString::fromUtf8(" 12.5 CR  LF \nx\xc3\xa4" "ACK\xc3\xbc").mid(1));
}

TEST(InstrumentTest, TheTerminalShowsWhatTheInstrumentAnswered)
{
    LinkedInstrument rig(DRV_LEICA);
    ASSERT_TRUE(rig.connected);
    const kaplat::WindowHandle previous =
        kaplat::Windows::Create([](std::uint32_t, kaplat::WParam, kaplat::LParam) { return kaplat::LParam(0); });
    // Stands for whoever received the measurements before the dialog. The dialog takes this place
    // while it is open and has to restore exactly this window when it closes.
    rig.instrument.SetReceiver(previous);
    {
        CDlgVemoTest dialog(nullptr, &rig.instrument);
        // The window is created without a modal loop, so the test goes on and calls the handlers
        // itself. Messages are handled only while qWaitFor runs the event loop.
        dialog.CreateWindow();
        EXPECT_NE(rig.instrument.GetReceiver(), previous);
        auto* laser = dialog.findChild<QCheckBox*>(QString::number(CDlgVemoTest::IdLaser));
        ASSERT_NE(laser, nullptr);
        EXPECT_TRUE(laser->isEnabled());
        CTerminalRichEdit* terminal = dialog.GetTerminal();

        // The argument stands for the Ctrl key. Without it the request is sent, and it is in the
        // terminal as soon as the call returns, so the next check does not wait.
        dialog.OnAll(false);
        EXPECT_TRUE(terminal->toPlainText().startsWith("%R1Q,")) << terminal->toPlainText().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.GetMeasurementList().Count() == 1; }, kPatienceMs));
        // The answer's bytes reach the terminal by a way of their own, up to its line end.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QString shown = terminal->toPlainText();
                // The line end is searched from the answer onwards, because the request shown
                // before it has an LF of its own that would end the wait too early.
                const qsizetype answer = shown.indexOf("%R1P,0,");
                return answer >= 0 && shown.indexOf(" LF ", answer) >= 0;
            },
            kPatienceMs))
            << terminal->toPlainText().toStdString();

        // A GSI record is acknowledged, and the acknowledgement shows as sent.
        ASSERT_TRUE(rig.simulator.Send("110042+00000042 21.322+10000000 22.322+10000000 31..00+00010000 \r"));
        // The record came without a request and still counts as the second measurement.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.GetMeasurementList().Count() == 2; }, kPatienceMs));
        EXPECT_TRUE(rig.simulator.WaitForReceived("?\n\r", kPatience));
        // The communication thread sent it; the terminal shows it once the main thread has handled its message.
        EXPECT_TRUE(QTest::qWaitFor([&] { return terminal->toPlainText().endsWith("? LF  CR "); }, kPatienceMs))
            << terminal->toPlainText().toStdString();
        auto* list = dialog.findChild<CVemoMeasurementListCtrl*>(QString::number(CDlgVemoTest::IdList));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetItemCount(), 2);

        ScopedTempFolder folder;
        EXPECT_TRUE(dialog.SaveTo(folder.WidePath("log.txt")));
        std::ifstream saved(folder.Path("log.txt"));
        // The file has to match the pane byte for byte in UTF-8, control names and line breaks
        // included.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), terminal->toPlainText().toStdString());

        dialog.OnClear();
        EXPECT_TRUE(terminal->toPlainText().isEmpty());
        EXPECT_EQ(list->GetItemCount(), 0);
        // An empty terminal is not an error: the save succeeds and leaves a file of 0 bytes.
        EXPECT_TRUE(dialog.SaveTo(folder.WidePath("empty.txt")));
        EXPECT_EQ(std::filesystem::file_size(folder.Path("empty.txt")), 0u);
        // Saved over a file of the group, the file stays the group's; a save that fails says why.
        std::filesystem::permissions(folder.Path("log.txt"), std::filesystem::perms(0640));
        // The terminal was cleared above, so this save replaces the old text by nothing: the size
        // falls to 0 while the mode 0640 has to survive.
        EXPECT_TRUE(dialog.SaveTo(folder.WidePath("log.txt")));
        EXPECT_EQ(std::filesystem::status(folder.Path("log.txt")).permissions(), std::filesystem::perms(0640));
        EXPECT_EQ(std::filesystem::file_size(folder.Path("log.txt")), 0u);
        std::string problem;
        // The folder does not exist, so the file cannot be created. The reason goes into the
        // optional second argument, which the other calls leave out.
        EXPECT_FALSE(dialog.SaveTo(folder.WidePath("fehlt/log.txt"), &problem));
        EXPECT_EQ(problem.rfind("Anlegen", 0), 0u) << problem;
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.insert(entry.path().filename().string());
        // Lists the whole folder, so a temporary file left by any of the saves, the failed one
        // included, would show up here.
        EXPECT_EQ(names, (std::set<std::string>{"empty.txt", "log.txt"})) << "no other file";

        dialog.OnAll(true); // with Ctrl: the characters 1 to 255, nothing sent
        // SOH opens with a line break even in an empty terminal, as control characters other than
        // CR and LF start a new line.
        EXPECT_TRUE(terminal->toPlainText().startsWith("\n SOH")) << terminal->toPlainText().toStdString();
        EXPECT_TRUE(terminal->toPlainText().contains(QString::fromUtf8("\xc3\xbf"))); // 255 as Windows-1252
        static_cast<QDialog&>(dialog).reject();
    }
    EXPECT_EQ(rig.instrument.GetReceiver(), previous) << "closing gives the measurements back";
    // The instrument has to let go of the window before it is destroyed, or it would keep a handle
    // to a window that is gone.
    rig.instrument.SetReceiver(nullptr);
    kaplat::Windows::Destroy(previous);
}

// The terminal shows the bytes that went out, not the driver's text asked for a second time: a GeoCOM
// request takes a new transaction identifier each time it is asked for.
TEST(InstrumentTest, TheTerminalShowsTheBytesThatWereSent)
{
    LinkedInstrument rig(DRV_LEICA);
    ASSERT_TRUE(rig.connected);
    CDlgVemoTest dialog(nullptr, &rig.instrument);
    dialog.CreateWindow();
    CTerminalRichEdit* terminal = dialog.GetTerminal();
    // The pane as it looks after the bytes were shown as sent.
    const auto shownAsSent = [](const std::string& bytes) {
        CTerminalRichEdit pane;
        pane.AppendSentText(bytes);
        return pane.toPlainText();
    };

    // Drops what the simulator has received so far, so that Received below holds this one request.
    rig.simulator.ClearReceived();
    dialog.OnAll(false);
    // CR LF ends a request. Reading before it has arrived could give a part of the bytes, and a
    // part would also pass as a beginning.
    ASSERT_TRUE(rig.simulator.WaitForReceived("\r\n", kPatience));
    const std::string request = rig.simulator.Received();
    EXPECT_TRUE(request.starts_with("%R1Q,17017,")) << request;
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.GetMeasurementList().Count() == 1; }, kPatienceMs));
    EXPECT_TRUE(terminal->toPlainText().startsWith(shownAsSent(request)))
        << terminal->toPlainText().toStdString() << "\nsent: " << request;

    // Both the pane and the simulator's record are emptied, so the laser request is again the
    // first thing in each.
    dialog.OnClear();
    rig.simulator.ClearReceived();
    auto* laser = dialog.findChild<QCheckBox*>(QString::number(CDlgVemoTest::IdLaser));
    ASSERT_NE(laser, nullptr);
    laser->setChecked(true);
    // setChecked does not emit clicked, so the handler is called here after the box has its new
    // state.
    dialog.OnLaser();
    ASSERT_TRUE(rig.simulator.WaitForReceived("\r\n", kPatience));
    const std::string laserOn = rig.simulator.Received();
    EXPECT_TRUE(laserOn.starts_with("%R1Q,1004,")) << laserOn;
    // The simulator may have the bytes before the terminal shows them, so this comparison waits.
    EXPECT_TRUE(QTest::qWaitFor([&] { return terminal->toPlainText().startsWith(shownAsSent(laserOn)); }, kPatienceMs))
        << terminal->toPlainText().toStdString() << "\nsent: " << laserOn;
    static_cast<QDialog&>(dialog).reject();
}

TEST(InstrumentTest, ButtonsFollowTheDriversCapabilities)
{
    kasotest::TempRegistry reg;
    // No driver file is loaded, so the driver offers no functions and the four controls have to be
    // disabled. The dialog must also open with an instrument that was never connected.
    CVemoDriver none;
    KaTheodolit instrument(&none);
    CDlgVemoTest dialog(nullptr, &instrument);
    dialog.CreateWindow();
    for (int id : {CDlgVemoTest::IdAll, CDlgVemoTest::IdRec, CDlgVemoTest::IdDist, CDlgVemoTest::IdLaser}) {
        auto* control = dialog.findChild<QWidget*>(QString::number(id));
        ASSERT_NE(control, nullptr) << id;
        EXPECT_FALSE(control->isEnabled()) << id;
    }
    static_cast<QDialog&>(dialog).reject();
    // This test does without LinkedInstrument, whose destructor would otherwise do the shutdown.
    instrument.Shutdown();
}

// Goes from the settings page through the dialog to the line itself. The steps build on each
// other: each one starts from the port and the rate the step before left behind.
TEST(SerialSetup, TheLineFollowsTheDialog)
{
    LinkedInstrument rig(DRV_LEICA);
    ASSERT_TRUE(rig.connected);
    CPropPageEinstellungen page;
    page.SetTheodolit(&rig.instrument);
    // The page is never shown, so its initialisation is called by hand, after the instrument has
    // been set.
    page.OnInitDialog();

    std::vector<std::string> lists;
    kasotest::WithModalDialog([&] { page.OnPortSetup(); },
                              [&](QDialog& dialog) {
                                  QComboBox* port = Combo(dialog, CDlgSerialSetup::IdPort);
                                  ASSERT_NE(port, nullptr);
                                  EXPECT_EQ(Combo(dialog, CDlgSerialSetup::IdDataBits)->count(), 2);
                                  EXPECT_EQ(Combo(dialog, CDlgSerialSetup::IdBaudRate)->count(), 10);
                                  port->setEditText(QString::fromStdString(rig.simulator.PortPath()));
                                  Combo(dialog, CDlgSerialSetup::IdBaudRate)->setCurrentText("19200");
                                  Combo(dialog, CDlgSerialSetup::IdHandshake)->setCurrentText("XOn XOff");
                                  dialog.findChild<QPushButton*>("1")->click();
                              });
    EXPECT_TRUE(rig.instrument.IsOpen()) << rig.instrument.GetOpenError();
    // The settings are read back from the pseudo-terminal, which shows that they reached the line
    // and not just the configuration.
    termios line{};
    ASSERT_TRUE(rig.simulator.GetLineSettings(line));
    EXPECT_EQ(cfgetospeed(&line), speed_t(B19200));
    // XOn XOff works in both directions: IXON lets the other side stop the output, IXOFF stops the
    // other side's input.
    EXPECT_TRUE(line.c_iflag & IXON);
    EXPECT_TRUE(line.c_iflag & IXOFF);

    // Cancel opens the port again as it was.
    kasotest::WithModalDialog([&] { page.OnPortSetup(); },
                              [&](QDialog& dialog) {
                                  // The dialog opens with the rate accepted last. 2400 is then
                                  // chosen and cancelled, so the line must still run at 19200
                                  // afterwards.
                                  EXPECT_EQ(Combo(dialog, CDlgSerialSetup::IdBaudRate)->currentText(), "19200");
                                  Combo(dialog, CDlgSerialSetup::IdBaudRate)->setCurrentText("2400");
                                  static_cast<QDialog&>(dialog).reject();
                              });
    EXPECT_TRUE(rig.instrument.IsOpen());
    ASSERT_TRUE(rig.simulator.GetLineSettings(line));
    EXPECT_EQ(cfgetospeed(&line), speed_t(B19200));

    // Back to no handshake.
    kasotest::WithModalDialog([&] { page.OnPortSetup(); },
                              [&](QDialog& dialog) {
                                  Combo(dialog, CDlgSerialSetup::IdPort)
                                      ->setEditText(QString::fromStdString(rig.simulator.PortPath()));
                                  Combo(dialog, CDlgSerialSetup::IdHandshake)->setCurrentText("Kein");
                                  Combo(dialog, CDlgSerialSetup::IdBaudRate)->setCurrentText("9600");
                                  dialog.findChild<QPushButton*>("1")->click();
                              });
    ASSERT_TRUE(rig.simulator.GetLineSettings(line));
    EXPECT_EQ(cfgetospeed(&line), speed_t(B9600));
    // The masked value is zero only when both flags are off.
    EXPECT_FALSE(line.c_iflag & (IXON | IXOFF));
    // Neither the accepted changes nor the cancelled one may have brought up a message.
    EXPECT_TRUE(rig.reg.Messages().empty());

    // A new port that does not open is reported with its path and the reason; the port that worked stays open,
    // in its line settings.
    ScopedTempFolder folder;
    const std::string plainFile = folder.Path("ttyUSB7");
    std::ofstream(plainFile) << "not a device";
    // The path typed in and the end of the message expected for it. The first path does not exist;
    // the second does, but it is an ordinary file and no terminal.
    const struct {
        std::string path;
        const char* reason;
    } refused[] = {{"/nonexistent/ttyUSB0", "/nonexistent/ttyUSB0 konnte nicht geöffnet werden: es gibt sie nicht."},
                   {plainFile, "ttyUSB7 konnte nicht geöffnet werden: sie ist keine serielle Schnittstelle."}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.path);
        // Messages pile up over the whole test, so the count is taken before each attempt and
        // exactly one more is expected after it.
        const std::size_t told = rig.reg.Messages().size();
        kasotest::WithModalDialog([&] { page.OnPortSetup(); },
                                  [&](QDialog& dialog) {
                                      Combo(dialog, CDlgSerialSetup::IdPort)->setEditText(QString::fromStdString(r.path));
                                      dialog.findChild<QPushButton*>("1")->click();
                                  });
        EXPECT_TRUE(rig.instrument.IsOpen());
        // The refused path must not stay behind as the instrument's port.
        EXPECT_EQ(rig.instrument.GetComPort(), string2wstring(rig.simulator.PortPath()));
        ASSERT_EQ(rig.reg.Messages().size(), told + 1);
        const std::string& text = rig.reg.Messages().back();
        EXPECT_EQ(text.rfind("Die Schnittstelle, an die der Theodolit", 0), 0u) << text;
        EXPECT_NE(text.find(r.reason), std::string::npos) << text;
        EXPECT_NE(text.find("Die Schnittstelle " + rig.simulator.PortPath() + " bleibt geöffnet."), std::string::npos)
            << text;
        ASSERT_TRUE(rig.simulator.GetLineSettings(line));
        EXPECT_EQ(cfgetospeed(&line), speed_t(B9600));
    }

    // The port itself no longer opens: it is said to be closed.
    const std::string port = rig.simulator.PortPath();
    kasotest::WithModalDialog([&] { page.OnPortSetup(); },
                              [&](QDialog& dialog) {
                                  // The line is cut while the dialog is open. OK is then pressed
                                  // without a change, so the port asked for and the one to fall
                                  // back on are the same, and the instrument ends up closed.
                                  rig.simulator.HangUp();
                                  dialog.findChild<QPushButton*>("1")->click();
                              });
    EXPECT_FALSE(rig.instrument.IsOpen());
    const std::string& closed = rig.reg.Messages().back();
    EXPECT_NE(closed.find("Die bisherige Schnittstelle " + port + " wurde geschlossen"), std::string::npos) << closed;
}
