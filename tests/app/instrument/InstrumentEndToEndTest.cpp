// The instrument object with the real driver modules against simulated GeoCOM, Trimble M5 and Topcon
// instruments on a pseudo-terminal.
#include "InstrumentRig.h"
#include "ReceivedBytes.h"

#include "tests/support/CapturedDebugOutput.h"
#include "tests/support/InstrumentSimulator.h"
#include "tests/support/PtyPair.h"
#include "tests/support/ThreadState.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace instrumenttest;
using testsupport::InstrumentSimulator;
using Protocol = InstrumentSimulator::Protocol;
using Measure = InstrumentSimulator::Measure;

constexpr double kGon = M_PI / 200;

// One action and what follows it: the command text the instrument gets (none: nothing is sent) and the
// flags of the measurement made from the reply (0: the reply is no measurement and is dropped).
struct Action {
    const char* name;
    std::int32_t (*run)(KaTheodolit&);
    std::string command;
    std::uint32_t flags;
};

std::int32_t Rec(KaTheodolit& instrument)
{
    return instrument.TriggerMeasurement(KaTheodolit::MeasureAngles);
}

std::int32_t Dist(KaTheodolit& instrument)
{
    return instrument.TriggerMeasurement(KaTheodolit::MeasureDistance);
}

std::int32_t All(KaTheodolit& instrument)
{
    return instrument.TriggerMeasurement(KaTheodolit::MeasureAll);
}

std::int32_t LaserOn(KaTheodolit& instrument)
{
    return instrument.SetLaser(true);
}

struct InstrumentCase {
    const char* name;
    Protocol protocol;
    const char* driver;
    std::vector<DriverSetting> settings;
    std::string acknowledge; // the driver's acknowledge text
    std::vector<Action> actions;
};

void PrintTo(const InstrumentCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::string kTopconAck = std::string("\x06") + "006\x03\r\n";

const InstrumentCase kCases[] = {
    {"TrimbleM5",
     Protocol::TrimbleM5,
     DRV_TRIMBLE,
     {{"Trimble", "ACK", "OK\\r"}},
     "OK\r",
     {{"REC", Rec, "FMW\r", 0x07}, {"DIST", Dist, "FMD\r", 0x0F}, {"ALL", All, "FMS\r", 0x0F}}},
    {"Topcon",
     Protocol::Topcon,
     DRV_TOPCON,
     {},
     kTopconAck,
     {{"REC", Rec, "Z10091\x03\r\n    C067\x03\r\n", 0x06},
      {"DIST", Dist, "", 0},
      {"ALL", All, "Z34093\x03\r\n    C067\x03\r\n", 0x0E}}},
    {"GeoCom",
     Protocol::GeoCom,
     DRV_LEICA,
     {},
     "",
     {{"REC", Rec, "%R1Q,17017,1:1\r\n", 0x06},
      {"DIST", Dist, "%R1Q,17017,1:2\r\n", 0x0E},
      {"ALL", All, "%R1Q,17017,1:2\r\n", 0x0E},
      {"laser", LaserOn, "%R1Q,1004,1:1\r\n", 0}}},
};

// An instrument bound to a real driver, connected to a simulated instrument.
class SimulatedRig : public InstrumentRig {
public:
    SimulatedRig(Protocol protocol, const char* driver, const std::vector<DriverSetting>& settings = {})
        : InstrumentRig(driver, settings), sim(protocol)
    {
        received.Watch(instrument);
    }

    using InstrumentRig::Connect;
    bool Connect() { return sim.Ok() && InstrumentRig::Connect(sim.PortPath()); }

    // Waits until nothing is on its way between the two sides, so that what has not happened yet will not:
    // the link's thread has taken every byte the instrument sent and waits again (so it has handled them),
    // then a request the instrument does not know, sent behind whatever the link sent, has arrived. The
    // received bytes end with Settled() then.
    bool Settle()
    {
        const bool handled = testsupport::WaitUntil(
            [&] {
                const std::size_t sent = sim.BytesSent();
                return received.Taken() >= sent &&
                       (sent == 0 || testsupport::ThreadSleepsInPoll(received.TakingThreadId()));
            },
            kPatience);
        instrument.WriteComm(sim.UnknownRequest().c_str());
        return handled && sim.WaitForReceived(sim.UnknownRequest(), kPatience);
    }
    std::string Settled() const { return sim.UnknownRequest(); }

    InstrumentSimulator sim;
    ReceivedBytes received;
};

class InstrumentTrigger : public ::testing::TestWithParam<InstrumentCase> {};

TEST_P(InstrumentTrigger, CommandReplyMeasurementMessageAndAcknowledge)
{
    const InstrumentCase& c = GetParam();
    SimulatedRig rig(c.protocol, c.driver, c.settings);
    ASSERT_TRUE(rig.driverLoaded) << rig.driver.GetError();
    ASSERT_TRUE(rig.Connect());

    std::int32_t step = 0;
    for (const Action& action : c.actions) {
        SCOPED_TRACE(action.name);
        ++step;
        const InstrumentSimulator::Reading reading{50.0 + 10 * step, 95.5, 10.0 + step, step};
        rig.sim.SetReading(reading);
        rig.sim.ClearReceived();
        const int answered = rig.sim.Answered();
        const std::size_t taken = rig.window.taken.size();

        ASSERT_EQ(action.run(rig.instrument), 0);
        if (action.flags == 0) {
            // Nothing is sent, or the reply carries no measurement: no message and no acknowledge.
            if (!action.command.empty()) {
                EXPECT_TRUE(rig.sim.WaitForReceived(action.command, kPatience));
                EXPECT_TRUE(testsupport::WaitUntil([&] { return rig.sim.Answered() > answered; }, kPatience));
            }
            ASSERT_TRUE(rig.Settle());
            EXPECT_EQ(rig.sim.Received(), action.command + rig.Settled());
            EXPECT_EQ(rig.sim.Answered(), answered + (action.command.empty() ? 0 : 1));
            EXPECT_EQ(rig.Posted(), 0u);
            EXPECT_EQ(rig.instrument.GetMeasurementCount(), 0);
            continue;
        }

        ASSERT_TRUE(rig.Deliver(1));
        ASSERT_EQ(rig.window.taken.size(), taken + 1);
        ASSERT_TRUE(rig.window.taken.back());
        const MeasurementRecord& record = rig.window.taken.back()->Record();
        EXPECT_EQ(record.flags, action.flags);
        EXPECT_NEAR(double(record.hz), vemo::HzFromReading(reading.hz * kGon), 1e-6);
        EXPECT_NEAR(double(record.v), reading.v * kGon, 1e-6);
        if (record.flags & vemo::kHasSlopeDistance) {
            EXPECT_NEAR(double(record.slopeDistance), reading.distance, 1e-3);
        }
        if (record.flags & vemo::kHasPointNumber) {
            EXPECT_EQ(record.pointNumber, reading.pointNumber);
        }

        // The command, then the acknowledge, each once.
        EXPECT_TRUE(rig.sim.WaitForReceived(action.command + c.acknowledge, kPatience));
        ASSERT_TRUE(rig.Settle());
        EXPECT_EQ(rig.sim.Received(), action.command + c.acknowledge + rig.Settled());
        EXPECT_EQ(rig.Posted(), 0u);
        EXPECT_EQ(rig.instrument.GetMeasurementCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Instruments, InstrumentTrigger, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A rig with a Trimble M5 that acknowledges with "OK", CR.
class M5Rig : public SimulatedRig {
public:
    M5Rig() : SimulatedRig(Protocol::TrimbleM5, DRV_TRIMBLE, {{"Trimble", "ACK", "OK\\r"}}) {}

    static std::string Record(std::int32_t pointNumber)
    {
        return InstrumentSimulator::Reply(Protocol::TrimbleM5, Measure::All, {100, 100, 12.345, pointNumber});
    }

    std::vector<std::int32_t> TakenPoints() const
    {
        std::vector<std::int32_t> points;
        for (const auto& measurement : window.taken)
            points.push_back(measurement ? measurement->Record().pointNumber : -1);
        return points;
    }
};

TEST(InstrumentLink, RecordsInPiecesOrSeveralToAWriteEachBecomeOneMeasurement)
{
    M5Rig rig;
    ASSERT_TRUE(rig.driverLoaded && rig.Connect());
    ReceivedBytes& received = rig.received;

    rig.sim.SetReading({100, 100, 12.345, 1});
    ASSERT_EQ(rig.instrument.TriggerMeasurement(KaTheodolit::MeasureAll), 0);
    ASSERT_TRUE(rig.Deliver(1));
    received.Sent(M5Rig::Record(1));
    ASSERT_TRUE(received.WaitUntilTaken(kPatience));

    // Each piece goes out once the link has taken the one before, so it comes in a read of its own.
    const std::string record = M5Rig::Record(2);
    constexpr std::size_t Piece = 4;
    for (std::size_t at = 0; at < record.size(); at += Piece) {
        const std::string piece = record.substr(at, Piece);
        received.Sent(piece);
        ASSERT_TRUE(rig.sim.Send(piece));
        ASSERT_TRUE(received.WaitUntilTaken(kPatience)) << "piece at " << at;
    }
    ASSERT_TRUE(rig.Deliver(1));

    ASSERT_TRUE(rig.sim.Send(M5Rig::Record(3) + M5Rig::Record(4)));
    ASSERT_TRUE(rig.Deliver(2));
    EXPECT_EQ(rig.TakenPoints(), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_TRUE(rig.sim.WaitForReceived("FMS\rOK\rOK\rOK\rOK\r", kPatience));
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(rig.Posted(), 0u);
    EXPECT_EQ(rig.sim.Received(), "FMS\rOK\rOK\rOK\rOK\r" + rig.Settled());
}

TEST(InstrumentLink, GarbageAndRecordsLongerThanTheRingAreDroppedAndTheLinkGoesOn)
{
    M5Rig rig;
    ASSERT_TRUE(rig.driverLoaded && rig.Connect());
    using namespace std::string_literals;
    ASSERT_TRUE(rig.sim.Send("\x01\x02\xff\xfe\0 no measurement\r"s));
    ASSERT_TRUE(rig.sim.Send(std::string(KaTheodolit::BufferSize + 2000, 'x') + M5Rig::Record(8)));
    ASSERT_TRUE(rig.sim.Send("For M5|IP \0" "4|Hz 100.0000 gon|V1 100.0000 gon|SD 12.345\r"s));
    ASSERT_TRUE(rig.Deliver(1));
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(rig.Posted(), 0u);
    EXPECT_EQ(rig.TakenPoints(), (std::vector<std::int32_t>{4})) << "a received 0 counts as nothing";

    rig.sim.ClearReceived();
    ASSERT_EQ(rig.instrument.TriggerMeasurement(KaTheodolit::MeasureAll), 0);
    ASSERT_TRUE(rig.Deliver(1));
    EXPECT_TRUE(rig.sim.WaitForReceived("FMS\rOK\r", kPatience));
    EXPECT_EQ(rig.window.taken.size(), 2u);
}

TEST(InstrumentLink, InstrumentThatHangsUpIsReportedWithoutSpinningAndCanBeConnectedAgain)
{
    // Declared first, so that the instrument's thread has ended before the capture goes.
    const testsupport::CapturedDebugOutput output;
    M5Rig rig;
    ASSERT_TRUE(rig.driverLoaded && rig.Connect());
    const ReceivedBytes& received = rig.received;
    ASSERT_TRUE(rig.sim.Send(M5Rig::Record(1) + "For M5|IP 2|Hz"));
    ASSERT_TRUE(rig.Deliver(1));
    rig.sim.HangUp();

    EXPECT_TRUE(testsupport::WaitUntil(
        [&] { return rig.instrument.GetLineErrorCount(SerialComm::LineError::Io) > 0; }, kPatience));
    EXPECT_NE(output.Text().find("hung up"), std::string::npos) << output.Text();

    // The link's thread sleeps in its wait, which a port that stayed ready would never let it do; triggers on
    // the lost line are dropped.
    const pid_t linkThread = received.TakingThreadId();
    ASSERT_NE(linkThread, 0);
    EXPECT_EQ(rig.instrument.TriggerMeasurement(KaTheodolit::MeasureAll), 0);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return testsupport::ThreadSleepsInPoll(linkThread); }, kPatience));
    EXPECT_EQ(rig.Posted(), 0u);

    InstrumentSimulator other(Protocol::TrimbleM5);
    rig.instrument.Disconnect();
    ASSERT_TRUE(rig.Connect(other.PortPath()));
    ASSERT_EQ(rig.instrument.TriggerMeasurement(KaTheodolit::MeasureAll), 0);
    ASSERT_TRUE(rig.Deliver(1));
    EXPECT_TRUE(other.WaitForReceived("FMS\rOK\r", kPatience));
    EXPECT_EQ(rig.window.taken.size(), 2u);
    EXPECT_EQ(rig.observer.codes, (std::vector<std::int32_t>{KaTheodolit::NotifyConnected,
                                                            KaTheodolit::NotifyDisconnected,
                                                            KaTheodolit::NotifyConnected}));
    rig.instrument.Disconnect();
}

TEST(InstrumentLink, LeicaGsiRecordsAreAcknowledgedAndReportsGoToTheMainWindow)
{
    SimulatedRig rig(Protocol::GeoCom, DRV_LEICA);
    ASSERT_TRUE(rig.driverLoaded && rig.Connect());
    std::vector<std::wstring> reports;
    const auto sheet = kaplat::Windows::Create([&](uint32_t message, kaplat::WParam, kaplat::LParam lParam) {
        if (message == 0x400 + 123)
            reports.push_back(*reinterpret_cast<const std::wstring*>(lParam));
        return kaplat::LParam(1);
    });
    rig.instrument.SetMainWindow(sheet);

    ASSERT_TRUE(rig.sim.Send("110001+00000123 21.322+12345678 22.322+09000000 31..00+00012345 \r"));
    ASSERT_TRUE(rig.Deliver(1));
    ASSERT_EQ(rig.window.taken.size(), 1u);
    EXPECT_EQ(rig.window.taken[0]->Record().flags, 0x0Fu);
    EXPECT_EQ(rig.window.taken[0]->Record().pointNumber, 123);
    EXPECT_TRUE(rig.sim.WaitForReceived("?\n\r", kPatience));

    ASSERT_TRUE(rig.sim.Send("%R1P,0,0:4711\r\n"));
    ASSERT_TRUE(rig.Deliver(1));
    EXPECT_EQ(reports, std::vector<std::wstring>{L"4711 - Unknown RC code"});
    EXPECT_EQ(rig.window.taken.size(), 1u);
    kaplat::Windows::Destroy(sheet);
}

} // namespace

// A main window that takes the link's failures and notices, and the driver's reports, as the main sheet does.
class LinkReports {
public:
    explicit LinkReports(KaTheodolit& instrument)
        : m_window(kaplat::Windows::Create([this, &instrument](uint32_t message, kaplat::WParam, kaplat::LParam lParam) {
            if (message == instrument.GetLinkFaultMessage()) {
                for (KaLinkWatch::Fault& fault : instrument.HandleLinkFaults())
                    told.push_back(std::move(fault));
            } else if (message == 0x400 + 123) {
                driverReports.push_back(*reinterpret_cast<const std::wstring*>(lParam));
            }
            return kaplat::LParam(0);
        }))
    {
        instrument.SetMainWindow(m_window);
        m_instrument = &instrument;
    }
    ~LinkReports()
    {
        m_instrument->SetMainWindow(nullptr);
        kaplat::Windows::Destroy(m_window);
    }
    LinkReports(const LinkReports&) = delete;
    LinkReports& operator=(const LinkReports&) = delete;

    std::size_t Count(KaLinkWatch::Notice notice) const
    {
        return std::size_t(std::count_if(told.begin(), told.end(), [&](const auto& f) { return f.notice == notice; }));
    }
    std::size_t Count(KaLinkWatch::State state) const
    {
        return std::size_t(std::count_if(told.begin(), told.end(), [&](const auto& f) { return f.state == state; }));
    }

    std::vector<KaLinkWatch::Fault> told;
    std::vector<std::wstring> driverReports;

private:
    kaplat::WindowHandle m_window;
    KaTheodolit* m_instrument = nullptr;
};

// An ALL the instrument keeps its answer to until the program gave it up and told so; then, aimed anew, a
// second ALL, and the two answers come one right behind the other: the late one first.
bool AnswerLateBehindANewMeasurement(SimulatedRig& rig, const LinkReports& reports)
{
    rig.instrument.SetAnswerTimeout(milliseconds(300));
    rig.sim.HoldAnswers();
    rig.sim.SetReading({100, 100, 12.345, 1});
    if (rig.instrument.TriggerMeasurement(KaTheodolit::MeasureAll) != 0 ||
        !testsupport::WaitUntil([&] { return rig.instrument.GetLinkState() == KaLinkWatch::State::NoAnswer; },
                                kPatience) ||
        !rig.Deliver(1) || reports.Count(KaLinkWatch::State::NoAnswer) != 1 || !rig.window.taken.empty())
        return false;
    rig.instrument.SetAnswerTimeout(kPatience);
    rig.sim.SetReading({150, 100, 20.5, 2});
    return rig.instrument.TriggerMeasurement(KaTheodolit::MeasureAll) == 0 &&
           testsupport::WaitUntil([&] { return rig.sim.HeldAnswers() == 2; }, kPatience) &&
           rig.sim.ReleaseAnswers() == 2;
}

// A GeoCOM instrument answers an ALL after the program gave it up, while the surveyor, told of it, aims anew
// and measures again: the late answer is known by its transaction and told, it makes no measurement, and the
// new measurement comes once.
TEST(InstrumentLink, GeoComLateAnswerIsToldAndNotTakenAndTheNextMeasurementComesOnce)
{
    SimulatedRig rig(Protocol::GeoCom, DRV_LEICA);
    ASSERT_TRUE(rig.driverLoaded && rig.Connect());
    LinkReports reports(rig.instrument);
    ASSERT_TRUE(AnswerLateBehindANewMeasurement(rig, reports));
    ASSERT_TRUE(rig.Deliver(2));
    ASSERT_TRUE(rig.Settle());
    rig.dispatcher.DeliverAll();

    EXPECT_EQ(reports.Count(KaLinkWatch::Notice::LateAnswerIgnored), 1u);
    ASSERT_EQ(rig.window.taken.size(), 1u);
    const MeasurementRecord& record = rig.window.taken[0]->Record();
    EXPECT_EQ(record.flags, 0x0Eu);
    EXPECT_NEAR(double(record.hz), 5 * M_PI / 2 - 150 * kGon, 1e-6) << "the new aim's, not the old one's";
    EXPECT_NEAR(double(record.slopeDistance), 20.5, 1e-9);
    EXPECT_FALSE(rig.window.taken[0]->IsLate());
    EXPECT_EQ(rig.instrument.GetLinkState(), KaLinkWatch::State::Ok);
    EXPECT_EQ(rig.Posted(), 0u);
}

// An M5 instrument has no transactions and may send on its own: the record after a given-up request is kept,
// marked late, so that whoever takes it tells it; the record after that is not late.
TEST(InstrumentLink, M5RecordAfterAGivenUpRequestIsKeptAndMarkedLate)
{
    M5Rig rig;
    ASSERT_TRUE(rig.driverLoaded && rig.Connect());
    LinkReports reports(rig.instrument);
    ASSERT_TRUE(AnswerLateBehindANewMeasurement(rig, reports));
    ASSERT_TRUE(rig.Deliver(3)) << "two measurements, and the answer again for the indicator";
    ASSERT_TRUE(rig.Settle());
    rig.dispatcher.DeliverAll();
    EXPECT_EQ(rig.TakenPoints(), (std::vector<std::int32_t>{1, 2}));
    ASSERT_EQ(rig.window.taken.size(), 2u);
    EXPECT_TRUE(rig.window.taken[0]->IsLate());
    EXPECT_FALSE(rig.window.taken[1]->IsLate());
    EXPECT_TRUE(rig.sim.WaitForReceived("FMS\rFMS\rOK\rOK\r", kPatience)) << "both are acknowledged";
}

// Replies that the instrument declares failed, or whose values cannot be, give no measurement: an error is
// reported by the driver, impossible values are told; either counts as the request's answer, so no wait for
// an answer follows.
TEST(InstrumentLink, GeoComErrorsAndImpossibleValuesGiveNoMeasurementButAnswerTheRequest)
{
    SimulatedRig rig(Protocol::GeoCom, DRV_LEICA);
    ASSERT_TRUE(rig.driverLoaded && rig.Connect());
    LinkReports reports(rig.instrument);

    // One ALL with the instrument's reading and codes, until all it brings has been handled.
    const auto measure = [&](const InstrumentSimulator::Reading& reading, int communication, int rpc) {
        rig.sim.SetReading(reading);
        rig.sim.SetGeoComCodes(communication, rpc);
        const int answered = rig.sim.Answered();
        ASSERT_EQ(rig.instrument.TriggerMeasurement(KaTheodolit::MeasureAll), 0);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return rig.sim.Answered() > answered; }, kPatience));
        ASSERT_TRUE(rig.Settle());
        rig.dispatcher.DeliverAll();
    };
    measure({100, 100, 18, 1}, 0, 1292); // TMC_DIST_ERROR with a distance in it
    measure({100, 100, 12.345, 1}, 3, 0); // a communication error
    measure({100, 100, -5, 1}, 0, 0);
    measure({100, 1e300, 12.345, 1}, 0, 0);
    measure({1e300, 100, 12.345, 1}, 0, 0);

    // What was possible of the last three replies is kept: the angles, then Hz and the distance, then V and the
    // distance.
    ASSERT_EQ(rig.window.taken.size(), 3u);
    EXPECT_EQ(rig.window.taken[0]->Record().flags, 0x06u);
    EXPECT_EQ(rig.window.taken[1]->Record().flags, 0x0Au);
    EXPECT_EQ(rig.window.taken[2]->Record().flags, 0x0Cu);
    EXPECT_EQ(reports.driverReports, (std::vector<std::wstring>{
                                 L"TMC_DIST_ERROR - Error  : distance measurement not done (no aim, etc.)",
                                 L"RC_IVRESULT - Invalid result."}));
    ASSERT_EQ(reports.Count(KaLinkWatch::Notice::ValuesRefused), 3u);
    EXPECT_EQ(reports.told[0].record.refusedFields, vemo::kHasSlopeDistance);
    EXPECT_DOUBLE_EQ(double(reports.told[0].record.slopeDistance), -5);
    EXPECT_EQ(reports.told[1].record.refusedFields, vemo::kHasV);
    EXPECT_EQ(reports.told[2].record.refusedFields, vemo::kHasHz);
    EXPECT_FALSE(rig.instrument.IsWaitingForAnswer()) << "every request had its answer";

    measure({100, 100, 12.345, 1}, 0, 0);
    ASSERT_EQ(rig.window.taken.size(), 4u);
    EXPECT_EQ(rig.window.taken[3]->Record().flags, 0x0Eu);
}

// A driver that lets impossible values through (one without the common check of its records): the program
// drops them itself and tells them, keeps what is possible, and a record left without a measured value gives
// no measurement. Only the program's own check stands here.
TEST(InstrumentLink, TheProgramDropsImpossibleValuesADriverLetThrough)
{
    InstrumentRig rig(UNCHECKED_LINE_TEST_DRIVER);
    testsupport::PtyPair pty;
    ASSERT_TRUE(rig.driverLoaded && pty.Ok() && rig.Connect(pty.SlavePath()));
    LinkReports reports(rig.instrument);
    ASSERT_TRUE(pty.Write("M 7 100 100 -5\r", kPatience));
    ASSERT_TRUE(rig.Deliver(2)) << "the values told, the measurement queued";
    ASSERT_TRUE(pty.Write("M 8 1e300 -1 0\r", kPatience));
    ASSERT_TRUE(rig.Deliver(1)) << "the values told";
    ASSERT_TRUE(pty.Write("M 9 100 100 5\r", kPatience));
    ASSERT_TRUE(rig.Deliver(1));
    ASSERT_EQ(rig.window.taken.size(), 2u);
    EXPECT_EQ(rig.window.taken[0]->Record().pointNumber, 7);
    EXPECT_EQ(rig.window.taken[0]->Record().flags, 0x07u);
    EXPECT_EQ(rig.window.taken[1]->Record().pointNumber, 9);
    ASSERT_EQ(reports.Count(KaLinkWatch::Notice::ValuesRefused), 2u);
    EXPECT_EQ(reports.told[0].record.refusedFields, vemo::kHasSlopeDistance);
    EXPECT_EQ(reports.told[1].record.refusedFields, vemo::kHasHz | vemo::kHasV | vemo::kHasSlopeDistance);
}

// A record left without a possible measured value is told and gives no measurement, but the instrument hears
// that it arrived, so that it does not wait for the acknowledgement.
TEST(InstrumentLink, ARefusedRecordIsAcknowledgedAndTold)
{
    M5Rig rig;
    ASSERT_TRUE(rig.driverLoaded && rig.Connect());
    LinkReports reports(rig.instrument);
    ASSERT_TRUE(rig.sim.Send("For M5|IP 9|V1 1e300 gon|SD -5|\r\n"));
    ASSERT_TRUE(rig.Deliver(1));
    EXPECT_TRUE(rig.sim.WaitForReceived("OK\r", kPatience));
    ASSERT_TRUE(rig.Settle());
    rig.dispatcher.DeliverAll();
    EXPECT_TRUE(rig.window.taken.empty());
    ASSERT_EQ(reports.Count(KaLinkWatch::Notice::ValuesRefused), 1u);
    EXPECT_EQ(reports.told[0].record.pointNumber, 9) << "the record as the driver left it";
    EXPECT_EQ(rig.sim.Received(), "OK\r" + rig.Settled());
}
