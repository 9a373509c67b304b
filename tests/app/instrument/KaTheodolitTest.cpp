// The instrument object on a pseudo-terminal with the line test driver, whose records and texts the test
// writes and reads itself.
#include "InstrumentRig.h"
#include "ReceivedBytes.h"

#include "app/instrument/KaVemoOrientation.h"
#include "tests/support/CapturedDebugOutput.h"
#include "tests/support/PtyPair.h"
#include "tests/support/ThreadState.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace {

using namespace instrumenttest;
using Clock = std::chrono::steady_clock;

// Appended to kDriversKey it names the registry key of the line test driver, so a DriverSetting
// with this key changes one of that driver's texts, such as ACK or LASERON.
const std::string kLineKey = "LineTestDriver";

// A rig with a pseudo-terminal in place of the serial line: the instrument opens the slave end,
// the test reads and writes the other. As a member of the derived class, pty is created after the
// instrument and destroyed before it, so a test may end with the port still open.
class LineRig : public InstrumentRig {
public:
    explicit LineRig(const std::vector<DriverSetting>& settings = {}) : InstrumentRig(LINE_TEST_DRIVER, settings) {}

    // Hides the base's Connect(port), which is why the base version is called by its qualified
    // name here.
    bool Connect() { return InstrumentRig::Connect(pty.SlavePath()); }
    // What the instrument wrote, exactly: the bytes expected, and nothing more before a mark that the test sends
    // after them. A closed port sends nothing more: what it sent is there already.
    std::string Written(std::size_t count)
    {
        // Up to kPatience is allowed, as the bytes may come from the communication thread some
        // time after the test wrote its record.
        const std::string written = pty.Read(count, kPatience);
        if (!instrument.IsOpen())
            return written + pty.Read(1, std::chrono::milliseconds(0));
        const std::string mark = "<mark>";
        // The mark takes the same way as the instrument's own texts, so whatever was written
        // earlier reaches the terminal before it. That proves silence without waiting for a
        // time-out.
        instrument.WriteComm(mark.c_str());
        const std::string next = pty.Read(mark.size(), kPatience);
        // Stray bytes push the mark back and are returned with the expected ones, so the caller's
        // comparison fails and shows them. With "INIT\r\n" expected and one extra "X" sent, next
        // is "X<mark" and the result "INIT\r\nX<mark".
        return next == mark ? written : written + next;
    }

    testsupport::PtyPair pty;
};

// Sets the line behind path to speed 0, the hang-up speed, which no line setting of the link stands for.
bool SetLineSpeedZero(const std::string& path)
{
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The current settings are read first, so that just the two speeds differ when they are
    // written back. The chain stops at the first call that fails, and a failed open skips the
    // terminal calls altogether.
    termios line{};
    const bool set = fd >= 0 && ::tcgetattr(fd, &line) == 0 && ::cfsetospeed(&line, B0) == 0 &&
                     ::cfsetispeed(&line, B0) == 0 && ::tcsetattr(fd, TCSANOW, &line) == 0;
    if (fd >= 0)
        ::close(fd);
    // The settings belong to the terminal and not to this descriptor, so the instrument meets
    // speed 0 when it opens the same path later.
    return set;
}

TEST(KaTheodolit, ConnectSendsTheInitialisationAndObserversHearTheLinkState)
{
    LineRig rig;
    ASSERT_TRUE(rig.driverLoaded && rig.pty.Ok());
    // Nothing has been connected yet, so there is no port to send the initialisation to.
    EXPECT_EQ(rig.instrument.InitInstrument(), -1);
    EXPECT_EQ(rig.instrument.Connect(L"/nonexistent/ttyUSB9"), -1);
    EXPECT_FALSE(rig.instrument.IsOpen());
    EXPECT_TRUE(rig.instrument.GetComPort().empty());
    EXPECT_EQ(rig.instrument.GetOpenError(), ENOENT);
    EXPECT_EQ(rig.observer.codes, std::vector<std::int32_t>{KaTheodolit::NotifyDisconnected})
        << "a port that did not open leaves the port closed";
    // The failed attempt left its own code; without clearing it the final comparison would see
    // three codes instead of two.
    rig.observer.codes.clear();

    ASSERT_TRUE(rig.Connect());
    EXPECT_EQ(rig.instrument.GetComPort(), string2wstring(rig.pty.SlavePath()));
    // This is the end of a received record. The texts sent to the instrument end with "\r\n", as
    // the next check shows.
    EXPECT_EQ(rig.instrument.GetTerminator(), '\r');
    EXPECT_EQ(rig.Written(6), "INIT\r\n");
    EXPECT_EQ(rig.instrument.Disconnect(), 1);
    EXPECT_FALSE(rig.instrument.IsOpen());
    EXPECT_EQ(rig.observer.codes, (std::vector<std::int32_t>{KaTheodolit::NotifyConnected,
                                                            KaTheodolit::NotifyDisconnected}));
}

// The communication thread may still be waiting on the closed port (nothing was sent that would wake it);
// that must not keep the port locked.
TEST(KaTheodolit, ReopensThePortRightAfterClosingIt)
{
    // Declared first and so destroyed last, the same order that InstrumentRig keeps. The
    // instrument comes after the terminal and the driver it uses and is gone before them.
    kasotest::TempRegistry reg;
    testsupport::PtyPair pty;
    CVemoDriver none;
    KaTheodolit instrument(&none);
    // Round 0 opens a fresh port; rounds 1 and 2 open it directly after a Disconnect and would
    // fail if the previous round still held the lock.
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(instrument.Connect(string2wstring(pty.SlavePath())), 0) << round << ": " << instrument.GetOpenError();
        instrument.Disconnect();
    }
}

TEST(KaTheodolit, ConnectFailsAndClosesThePortWhenItCannotTakeTheLineSettings)
{
    LineRig rig;
    ASSERT_TRUE(rig.driverLoaded && rig.pty.Ok());
    ASSERT_TRUE(SetLineSpeedZero(rig.pty.SlavePath()));
    // Has to exist before Connect, whose message about the line settings is looked for at the end.
    const testsupport::CapturedDebugOutput output;

    EXPECT_EQ(rig.instrument.Connect(string2wstring(rig.pty.SlavePath())), -1);
    EXPECT_FALSE(rig.instrument.IsOpen());
    EXPECT_TRUE(rig.instrument.GetComPort().empty());
    EXPECT_NE(rig.instrument.GetOpenError(), 0) << "why is known";
    EXPECT_EQ(rig.observer.codes, std::vector<std::int32_t>{KaTheodolit::NotifyDisconnected});
    // The port is closed, so Written sends no mark and just looks for a byte that is there
    // already.
    EXPECT_EQ(rig.Written(0), "") << "no initialisation goes out";
    EXPECT_NE(output.Text().find("line settings"), std::string::npos) << output.Text();
}

TEST(KaTheodolit, TriggerAndPositioningFailOnAClosedPortAndSendNothing)
{
    LineRig rig;
    ASSERT_TRUE(rig.driverLoaded && rig.Connect());
    ASSERT_EQ(rig.Written(6), "INIT\r\n");
    ASSERT_EQ(rig.instrument.Disconnect(), 1);
    KaTheodolit& instrument = rig.instrument;
    // Each entry is a call that succeeds on an open port with this driver; here the closed port
    // alone must make it return -1.
    const std::pair<const char*, std::function<std::int32_t()>> commands[] = {
        {"REC", [&] { return instrument.TriggerMeasurement(KaTheodolit::MeasureAngles); }},
        {"DIST", [&] { return instrument.TriggerMeasurement(KaTheodolit::MeasureDistance); }},
        {"ALL", [&] { return instrument.TriggerMeasurement(KaTheodolit::MeasureAll); }},
        {"position", [&] { return instrument.PositionTelescope(12.5, 99, false); }},
        {"motion", [&] { return instrument.PositionTelescope(-0.5, 1, true); }},
        {"target search", [&] { return instrument.StartPowerSearch(); }},
        {"target lock", [&] { return instrument.SetTracking(true); }},
        {"initialise", [&] { return instrument.InitInstrument(); }},
    };
    for (const auto& [name, run] : commands) {
        SCOPED_TRACE(name);
        EXPECT_EQ(run(), -1);
    }
    // Opened again, the port shows that nothing was kept back for it either.
    ASSERT_TRUE(rig.Connect());
    // A command held back while the port was closed would show up here, either in place of the
    // initialisation or between it and the mark.
    EXPECT_EQ(rig.Written(6), "INIT\r\n");
}

// One line sent to the instrument and what must come of it. An empty flags means that no
// measurement is queued and no message posted; an empty acknowledge means that nothing is written
// back.
struct RecordCase {
    const char* name;
    std::vector<DriverSetting> settings;
    std::string record;
    std::optional<std::uint32_t> flags; // queued with these flags, or dropped
    std::string acknowledge;            // written after the record
};

TEST(KaTheodolit, RecordsAreQueuedAnnouncedAndAcknowledged)
{
    // The error record has the same four values as the measurement behind its error number 7. Its
    // flags are therefore 0x0F with 0x100 added, and it is not acknowledged.
    const RecordCase cases[] = {
        {"measurement", {}, "M 5 100 100 12.345\r", 0x0F, "ACK\r\n"},
        {"instrument error", {}, "E 7 5 100 100 12.345\r", 0x10F, ""},
        {"no record", {}, "junk 1 2 3\r", std::nullopt, ""},
        {"empty acknowledge text", {{kLineKey, "ACK", ""}}, "M 5 100 100 12.345\r", 0x0F, ""},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, because the settings must be in the registry before the driver
        // is loaded.
        LineRig rig(c.settings);
        ASSERT_TRUE(rig.driverLoaded && rig.Connect());
        ASSERT_EQ(rig.Written(6), "INIT\r\n");

        ASSERT_TRUE(rig.pty.Write(c.record, kPatience));
        EXPECT_EQ(rig.Written(c.acknowledge.size()), c.acknowledge);
        if (!c.flags) {
            EXPECT_EQ(rig.Posted(), 0u);
            EXPECT_EQ(rig.instrument.GetMeasurementCount(), 0);
            continue;
        }
        // Waits for the message that announces the record; delivering it makes the window pop the
        // measurement, which is why the queue is empty at the end.
        ASSERT_TRUE(rig.Deliver(1));
        EXPECT_EQ(rig.Posted(), 0u);
        ASSERT_EQ(rig.window.taken.size(), 1u);
        ASSERT_TRUE(rig.window.taken[0]);
        const MeasurementRecord& record = rig.window.taken[0]->Record();
        EXPECT_EQ(record.flags, *c.flags);
        EXPECT_EQ(record.pointNumber, 5);
        EXPECT_EQ(record.instrumentError, (*c.flags & vemo::kInstrumentError) ? 7 : 0);
        // The 100 in the record is a quarter of a circle, so the expected value is made from pi/2
        // and not from 100.
        EXPECT_DOUBLE_EQ(double(record.hz), vemo::HzFromReading(M_PI / 2));
        EXPECT_DOUBLE_EQ(double(record.slopeDistance), 12.345);
        EXPECT_EQ(rig.instrument.GetMeasurementCount(), 0);
    }
}

// A line that holds more than one record (the labels of two points in one block): each record is a
// measurement, in order, and the line is acknowledged once.
TEST(KaTheodolit, EveryRecordOfALineIsTakenAndTheLineAcknowledgedOnce)
{
    LineRig rig;
    ASSERT_TRUE(rig.driverLoaded && rig.Connect());
    ASSERT_EQ(rig.Written(6), "INIT\r\n");
    ASSERT_TRUE(rig.pty.Write("M 1 100 100 5 M 2 100 100 6\r", kPatience));
    // An acknowledgement per record would put a second "ACK\r\n" before the mark and make the
    // result longer than these five bytes.
    EXPECT_EQ(rig.Written(5), "ACK\r\n");
    ASSERT_TRUE(rig.Deliver(2));
    ASSERT_EQ(rig.window.taken.size(), 2u);
    EXPECT_EQ(rig.window.taken[0]->Record().pointNumber, 1);
    EXPECT_EQ(rig.window.taken[1]->Record().pointNumber, 2);
    EXPECT_DOUBLE_EQ(double(rig.window.taken[1]->Record().slopeDistance), 6);
}

TEST(KaTheodolit, MeasurementsWaitUnannouncedWhileNoWindowReceives)
{
    LineRig rig;
    ASSERT_TRUE(rig.driverLoaded && rig.Connect());
    // SetReceiver returns the window it replaces: here the rig's own, further down null.
    EXPECT_EQ(rig.instrument.SetReceiver(nullptr), rig.window.Handle());
    ASSERT_TRUE(rig.pty.Write("M 1 0 0 1\rM 2 0 0 2\r", kPatience));
    // The initialisation was not read before, so 6 bytes of it come first, then 5 for each of the
    // two acknowledgements. Records are acknowledged even when no window is told of them.
    EXPECT_EQ(rig.Written(6 + 10), "INIT\r\nACK\r\nACK\r\n");
    EXPECT_EQ(rig.instrument.GetMeasurementCount(), 2);
    EXPECT_EQ(rig.Posted(), 0u);

    // A window that takes the receiver role gets one message per later measurement and so the oldest first.
    EXPECT_EQ(rig.instrument.SetReceiver(rig.window.Handle()), nullptr);
    ASSERT_TRUE(rig.pty.Write("M 3 0 0 3\r", kPatience));
    ASSERT_TRUE(rig.Deliver(1));
    ASSERT_EQ(rig.window.taken.size(), 1u);
    EXPECT_EQ(rig.window.taken[0]->Record().pointNumber, 1);
    // Two were waiting and one was added, but a single message was posted and it took point 1;
    // points 2 and 3 remain.
    EXPECT_EQ(rig.instrument.GetMeasurementCount(), 2);

    // A measurement queued on this thread is announced too.
    auto* manual = new KaTheodolitMeasurement;
    manual->Record().flags = vemo::kHasPointNumber;
    // The queue takes over the object, so the test does not delete it.
    rig.instrument.QueueMeasurement(manual);
    EXPECT_EQ(rig.Posted(), 1u);
    // Drops points 2 and 3 and the manual measurement, but not the message already posted. A
    // receiver must therefore expect PopMeasurement to return null.
    rig.instrument.DiscardMeasurements();
    EXPECT_EQ(rig.instrument.GetMeasurementCount(), 0);
    rig.dispatcher.DeliverAll();
    ASSERT_EQ(rig.window.taken.size(), 2u);
    EXPECT_EQ(rig.window.taken[1], nullptr) << "the queue was emptied before the message came";
}

TEST(KaTheodolit, CommandsSendTheDriversTexts)
{
    LineRig rig;
    ASSERT_TRUE(rig.driverLoaded && rig.Connect());
    ASSERT_EQ(rig.Written(6), "INIT\r\n");
    // A call, its return value and the exact text it sends. A kind outside the three known ones,
    // such as 3 or -1, gives -1 and sends nothing; angles go out with four decimals, so 12.5
    // becomes "12.5000".
    struct Command {
        const char* name;
        std::function<std::int32_t()> run;
        std::int32_t result;
        std::string text;
    };
    KaTheodolit& instrument = rig.instrument;
    const kaplat::WindowHandle window = rig.window.Handle();
    const Command commands[] = {
        {"REC", [&] { return instrument.TriggerMeasurement(KaTheodolit::MeasureAngles); }, 0, "REC\r\n"},
        {"DIST", [&] { return instrument.TriggerMeasurement(KaTheodolit::MeasureDistance); }, 0, "DIST\r\n"},
        {"ALL", [&] { return instrument.TriggerMeasurement(KaTheodolit::MeasureAll); }, 0, "ALL\r\n"},
        {"unknown kind", [&] { return instrument.TriggerMeasurement(3); }, -1, ""},
        {"negative kind", [&] { return instrument.TriggerMeasurement(-1); }, -1, ""},
        {"position", [&] { return instrument.PositionTelescope(12.5, 99, false); }, 0, "POS 12.5000 99.0000\r\n"},
        {"motion", [&] { return instrument.PositionTelescope(-0.5, 1, true); }, 0, "MOVE -0.5000 1.0000\r\n"},
        {"search", [&] { return instrument.StartPowerSearch(); }, 0, "SEARCH\r\n"},
        {"lock", [&] { return instrument.SetTracking(true); }, 0, "LOCK 1\r\n"},
        {"unlock", [&] { return instrument.SetTracking(false); }, 0, "LOCK 0\r\n"},
        {"report window", [&] { instrument.SetMainWindow(window); return 0; }, 0, ""},
        {"initialise", [&] { return instrument.InitInstrument(); }, 0, "INIT\r\n"},
    };
    // All commands share one connection, so a text that came late would spoil the check of the
    // command after it.
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        EXPECT_EQ(command.run(), command.result);
        EXPECT_EQ(rig.Written(command.text.size()), command.text);
    }
    // Asks for the text itself: a code the driver has no text for gives an empty string and not an
    // error.
    EXPECT_EQ(instrument.GetControlCommand(vemo::kMeasureAll, nullptr), "ALL\r\n");
    EXPECT_EQ(instrument.GetControlCommand(11, nullptr), "");
}

TEST(KaTheodolit, LaserNeedsTheCapabilityAndObserversSeeItsNewState)
{
    LineRig rig;
    ASSERT_TRUE(rig.driverLoaded && rig.Connect());
    ASSERT_EQ(rig.Written(6), "INIT\r\n");
    DeviceInfo info;
    rig.instrument.GetDeviceInfo(info);
    EXPECT_EQ(double(info.parallelOffset), 0.0) << "no beam offset while the laser is off";

    std::vector<double> offsetsHeard;
    // Reads the device info from inside the notification. That fails the test if SetLaser told its
    // observers before it had changed the state.
    struct OffsetRecorder : CodeRecorder {
        using CodeRecorder::CodeRecorder;
        KaTheodolit* instrument = nullptr;
        std::vector<double>* offsets = nullptr;
        void Notify(KaNotifyEvent* event) override
        {
            DeviceInfo heard;
            instrument->GetDeviceInfo(heard);
            offsets->push_back(double(heard.parallelOffset));
            CodeRecorder::Notify(event);
        }
    } recorder(rig.instrument);
    // The inherited constructor takes just the notifier, so both pointers are set here, before the
    // first SetLaser sends a notification that uses them.
    recorder.instrument = &rig.instrument;
    recorder.offsets = &offsetsHeard;

    EXPECT_TRUE(rig.instrument.CanSwitchLaser());
    EXPECT_EQ(rig.instrument.SetLaser(true), 0);
    EXPECT_EQ(rig.Written(4), "L1\r\n");
    EXPECT_TRUE(rig.instrument.IsLaserOn());
    EXPECT_EQ(rig.instrument.SetLaser(false), 0);
    EXPECT_EQ(rig.Written(4), "L0\r\n");
    EXPECT_EQ(recorder.codes, (std::vector<std::int32_t>{KaTheodolit::NotifyLaserOn, KaTheodolit::NotifyLaserOff}));
    // The beam offset counts only while the laser is on: 0.025 is heard with the first code and
    // 0.0 with the second.
    EXPECT_EQ(offsetsHeard, (std::vector<double>{0.025, 0.0}));

    // A driver without a laser text cannot switch it.
    ASSERT_EQ(rig.driver.Unload(), 0);
    // Set between unloading and loading, since the driver must find the changed text when it is
    // loaded.
    kaplat::Registry::SetText(kDriversKey + kLineKey, "LASERON", "");
    ASSERT_TRUE(rig.instrument.LoadDriver(string2wstring(LINE_TEST_DRIVER)));
    // Loading a driver on an open port notifies the observers too, and that code is not meant
    // here.
    recorder.codes.clear();
    EXPECT_FALSE(rig.instrument.CanSwitchLaser());
    EXPECT_EQ(rig.instrument.SetLaser(true), -1);
    EXPECT_EQ(rig.Written(0), "");
    EXPECT_TRUE(recorder.codes.empty());
    EXPECT_FALSE(rig.instrument.IsLaserOn());
}

TEST(KaTheodolit, StationAndOrientationChangesReachTheObservers)
{
    // No Connect here: station and orientation are kept and announced without an open port.
    LineRig rig;
    const KaVemoOrientation oriented(0.25, 1.0, 0.001, true);
    rig.instrument.SetOrientation(oriented);
    EXPECT_TRUE(rig.instrument.IsOriented());
    EXPECT_EQ(rig.instrument.GetOrientation().GetAngle(), 0.25);

    rig.instrument.SetStation(CVemoStandpunkt(L"S1", 10, 20, 30, 1.6));
    EXPECT_FALSE(rig.instrument.IsOriented()) << "a new station has no orientation yet";
    EXPECT_EQ(rig.instrument.GetStation().GetName(), L"S1");
    EXPECT_EQ(rig.instrument.GetStation().GetInstrumentHeight(), 1.6);

    rig.instrument.SetOrientation(oriented);
    rig.instrument.ResetOrientation();
    EXPECT_FALSE(rig.instrument.IsOriented());
    // Resetting takes away the oriented state but keeps the angle. It is announced with the same
    // code as setting, so an observer has to ask IsOriented to tell them apart.
    EXPECT_EQ(rig.instrument.GetOrientation().GetAngle(), 0.25);
    // Four calls, four codes: the new station also ends the orientation, but sends no orientation
    // code of its own.
    EXPECT_EQ(rig.observer.codes, (std::vector<std::int32_t>{KaTheodolit::NotifyOrientationSet,
                                                            KaTheodolit::NotifyStationSet,
                                                            KaTheodolit::NotifyOrientationSet,
                                                            KaTheodolit::NotifyOrientationSet}));
}

TEST(KaTheodolit, ADriverLoadedWhileConnectedCutsRecordsAtItsOwnTerminator)
{
    LineRig rig;
    ASSERT_TRUE(rig.driverLoaded && rig.Connect());
    ASSERT_EQ(rig.Written(6), "INIT\r\n");
    ASSERT_TRUE(rig.instrument.LoadDriver(string2wstring(DRV_GEODIMETER)));
    EXPECT_EQ(rig.instrument.GetTerminator(), '>');
    // The record has two '\r' inside, so the previous driver's terminator would cut it after the
    // first value. It counts as one record only if '>' is already in use.
    ASSERT_TRUE(rig.pty.Write("7=100.0000\r\n8=100.0000\r\n9=12.345>", kPatience));
    ASSERT_TRUE(rig.Deliver(1));
    ASSERT_EQ(rig.window.taken.size(), 1u);
    // Three values arrive here and give 0x0E, where the four values of a line test record give
    // 0x0F.
    EXPECT_EQ(rig.window.taken[0]->Record().flags, 0x0Eu);
    EXPECT_DOUBLE_EQ(double(rig.window.taken[0]->Record().slopeDistance), 12.345);

    // Without a driver nothing is sent and nothing received becomes a measurement.
    EXPECT_FALSE(rig.instrument.LoadDriver(string2wstring(DRV_INCOMPLETE)));
    EXPECT_EQ(rig.instrument.GetTerminator(), 0);
    // Success, because the port is open; -1 would stand for a closed port or an unknown kind.
    EXPECT_EQ(rig.instrument.TriggerMeasurement(KaTheodolit::MeasureDistance), 0);
    EXPECT_FALSE(rig.instrument.CanSwitchLaser());
    // Ends with the terminators of both earlier drivers, so neither may still be in effect.
    ASSERT_TRUE(rig.pty.Write("9=1.0>\r", kPatience));
    EXPECT_EQ(rig.Written(0), "");
    EXPECT_EQ(rig.instrument.GetMeasurementCount(), 0);
    EXPECT_EQ(rig.Posted(), 0u);
    // The first code comes from Connect, the second from loading the new driver on the open port,
    // the third from the load that failed.
    EXPECT_EQ(rig.observer.codes, (std::vector<std::int32_t>{KaTheodolit::NotifyConnected,
                                                            KaTheodolit::NotifyConnected,
                                                            KaTheodolit::NotifyDisconnected}));
}

TEST(KaTheodolit, ClosingEndsTheThreadWithoutWaitingForATimeOutAndFreesWhatIsQueued)
{
    // Built without the rig, because the test itself has to destroy the instrument while the
    // driver and the terminal still exist.
    kasotest::TempRegistry reg;
    testsupport::PtyPair pty;
    CVemoDriver driver(string2wstring(LINE_TEST_DRIVER));
    ASSERT_TRUE(driver.IsValid());
    ReceivedBytes received;
    auto instrument = std::make_unique<KaTheodolit>(&driver);
    // Watching starts before Connect, so the id of the thread that takes the bytes is known by the
    // time it is asked for.
    received.Watch(*instrument);
    ASSERT_EQ(instrument->Connect(string2wstring(pty.SlavePath())), 0);
    ASSERT_TRUE(pty.Write("M 1 0 0 1\rM 2 0 0 2\r", kPatience));
    // No receiver window is set, so both measurements stay queued and are still there when the
    // instrument is destroyed.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return instrument->GetMeasurementCount() == 2; }));
    // The thread waits again, between two time-outs.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return testsupport::ThreadSleepsInPoll(received.TakingThreadId()); }));

    // Only the stop event ends the thread's loop: a close that did not wake it would wait for ever. The time is
    // not bounded closely, as a loaded machine may be slow.
    const auto start = Clock::now();
    instrument.reset();
    EXPECT_LT(Clock::now() - start, kPatience);
}

} // namespace
