// The plug-in's endpoint against the stand-in main program in a process of its own.

#include "core/objects/Link.h"
#include "core/objects/LinkHdl.h"
#include "core/util/KaTextCodec.h"
#include "platform/Registry.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeKaVemoProcess.h"
#include "tests/support/TempRegistry.h"
#include "tests/vemotools/IpcPluginReceiver.h"
#include "tests/vemotools/IpcTestFrames.h"
#include "tests/vemotools/IpcTestRuntime.h"
#include "tests/vemotools/RecordingSpawner.h"
#include "vemotools/ipc/KaIpcCodec.h"
#include "vemotools/ipc/KaIpcListener.h"
#include "vemotools/ipc/KaIpcMessageId.h"
#include "vemotools/ipc/KasoIpcComm.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ipctest;
using testsupport::FakeKaVemoProcess;

// Waits until the endpoint's descriptor is readable, then lets the endpoint handle what came.
bool DispatchWhenReady(KasoIpcComm& ipc)
{
    pollfd ready{ipc.GetDescriptor(), POLLIN, 0};
    // poll gives 0 when the time runs out and -1 on an error; both count as not ready. A
    // connection closed by the peer also makes the descriptor readable, so this serves to notice a
    // lost connection as well.
    if (::poll(&ready, 1, testsupport::kPatienceMs) != 1)
        return false;
    ipc.DispatchReady();
    return true;
}

// Gives each test its own runtime folder, registry and record of starts. The main program and the
// endpoint are locals of the test body, so they end before these members do.
class KasoIpcCommTest : public ::testing::Test {
protected:
    // Names the main program's folder in the test's registry; nullopt removes the value.
    static void SetProgramFolder(const std::optional<std::string>& folder)
    {
        // Deleting first means that nullopt leaves no value behind from an earlier case. The
        // assertion below ends only this helper, not the test that called it.
        kaplat::Registry::DeleteValue(KasoIpcComm::kProgramPathKey, KasoIpcComm::kProgramPathValue);
        if (folder) {
            ASSERT_TRUE(kaplat::Registry::SetText(KasoIpcComm::kProgramPathKey, KasoIpcComm::kProgramPathValue, *folder));
        }
    }
    // The endpoint's starts of the main program are recorded in started instead.
    void RecordStarts(KasoIpcComm& ipc) { ipc.SetSpawner(std::make_unique<RecordingSpawner>(started)); }

    // Main programs and endpoints created without a path meet at the default socket; tests that
    // need a second one build its path from Folder().
    IpcRuntime runtime;
    kasotest::TempRegistry registry;
    // Filled by the spawner with the path of each program the endpoint would have started. Tests
    // that run several cases clear it in between.
    std::vector<std::string> started;
};

TEST_F(KasoIpcCommTest, StationAnsweredInsideTheRequestIsReadableRightAfterTheSend)
{
    struct Case {
        std::vector<std::string> arguments;
        double x, y, z;
    };
    const Case cases[] = {
        {{"--station", "1000.5,2000.25,101.125,1.6"}, 1000.5, 2000.25, 101.125},
        {{}, 0, 0, 0}, // not oriented: an empty station
    };
    for (const Case& c : cases) {
        FakeKaVemoProcess main(c.arguments);
        ASSERT_TRUE(main.WaitUntilListening());
        KasoIpcComm ipc(KasoChannelClient);
        PluginReceiver receiver(ipc);
        // Non-zero values beforehand, so that the zeros of the empty station show that it was
        // delivered and not merely left unset.
        receiver.station = {7, 8, 9, 0};

        ASSERT_TRUE(ipc.SendMessageRequestStationPoint());
        // Nothing dispatches between the send and this check: the answer has to be handed to the
        // receiver while the send is still waiting for its own acknowledgement.
        EXPECT_EQ(receiver.stations, 1);
        EXPECT_EQ(receiver.station.x, c.x);
        EXPECT_EQ(receiver.station.y, c.y);
        EXPECT_EQ(receiver.station.z, c.z);
        EXPECT_TRUE(main.WaitForLine("received request 20"));
        EXPECT_TRUE(main.WaitForLine("sent station 1"));
    }
}

TEST_F(KasoIpcCommTest, PointListAndPlaneArriveInsideTheirRequestsAndNoPlaneMeansNoAnswer)
{
    // Arguments and printed lines are UTF-8, so the u with diaeresis is the two bytes C3 BC here
    // and a single wide character in the received name.
    FakeKaVemoProcess main({"--point", "1,10,20,3,T\xC3\xBCre", "--point", "2,11,21,3.5", "--point", "30,12,22,4,W",
                            "--plane", "0,0,1,-2.5"});
    ASSERT_TRUE(main.WaitUntilListening());
    KasoIpcComm ipc(KasoChannelClient);
    PluginReceiver receiver(ipc);

    ASSERT_TRUE(ipc.SendMessageRequestKaPointList());
    ASSERT_EQ(receiver.lists, 1);
    ASSERT_EQ(receiver.list.Count(), 3);
    EXPECT_EQ(receiver.list.First()->GetName(), L"T\u00fcre");
    EXPECT_EQ(receiver.list.Last()->GetId(), 30u);
    EXPECT_EQ(receiver.list.Last()->x, 12);

    ASSERT_TRUE(ipc.SendMessageRequestCurrentPlane());
    ASSERT_TRUE(receiver.plane);
    // The four numbers of --plane are A, B, C and D in that order, so 0,0,1,-2.5 gives C = 1 and D
    // = -2.5.
    EXPECT_EQ(receiver.plane->C(), 1);
    EXPECT_EQ(receiver.plane->D(), -2.5);

    // The first main program still listens on the default socket, so this one and its endpoint are
    // given a path of their own.
    FakeKaVemoProcess planeless({"--socket", runtime.Folder() + "/other.sock"});
    ASSERT_TRUE(planeless.WaitUntilListening());
    KasoIpcComm other(KasoChannelClient, string2wstring(runtime.Folder() + "/other.sock").c_str());
    PluginReceiver nothing(other);
    // True means that the request was delivered, not that an answer came. A caller has to look at
    // what it received to learn whether there is a plane.
    EXPECT_TRUE(other.SendMessageRequestCurrentPlane());
    EXPECT_FALSE(nothing.plane);
    EXPECT_TRUE(planeless.WaitForLine("received request 6"));
}

TEST_F(KasoIpcCommTest, PointsAndHeightsPushedByTheMainProgramArriveThroughTheDescriptor)
{
    FakeKaVemoProcess main;
    ASSERT_TRUE(main.WaitUntilListening());
    KasoIpcComm ipc(KasoChannelClient);
    PluginReceiver receiver(ipc);
    ASSERT_TRUE(ipc.SendMessageRequestStationPoint()); // the main program has taken the connection

    ASSERT_TRUE(main.Command("point 7 1.25 2.5 3.75"));
    // Dispatching comes before waiting for the "sent" line: the main program's send completes only
    // when the endpoint has handled and acknowledged the point. The other order would leave both
    // sides waiting.
    ASSERT_TRUE(DispatchWhenReady(ipc));
    EXPECT_TRUE(main.WaitForLine("sent point 1"));
    ASSERT_EQ(receiver.points.size(), 1u);
    EXPECT_EQ(receiver.points[0].GetId(), 7u);
    EXPECT_EQ(receiver.points[0].z, 3.75);

    ASSERT_TRUE(main.Command("height 1.5"));
    ASSERT_TRUE(DispatchWhenReady(ipc));
    EXPECT_TRUE(main.WaitForLine("sent height 1"));
    // Comparing the whole vector also shows that the height arrived exactly once.
    EXPECT_EQ(receiver.heights, std::vector<double>{1.5});
    // Unlike the point and the raw message data below, the last height stays readable after its
    // delivery has ended.
    EXPECT_EQ(ipc.GetRecReflHeight(), 1.5);
    // Outside a delivery the accessors give nothing.
    KaPoint point;
    EXPECT_FALSE(ipc.GetRecKaPoint(point));
    EXPECT_EQ(ipc.GetRecMessageData(), nullptr);
}

TEST_F(KasoIpcCommTest, TheMainProgramTalksToThePluginThatConnectedLast)
{
    FakeKaVemoProcess main;
    ASSERT_TRUE(main.WaitUntilListening());
    KasoIpcComm first(KasoChannelClient);
    // The completed send shows that the main program has taken the first connection, so the second
    // one is certain to be the later of the two.
    ASSERT_TRUE(first.SendMessageMeasureALL());
    KasoIpcComm second(KasoChannelClient);
    PluginReceiver receiver(second);
    ASSERT_TRUE(second.SendMessageMeasureALL());

    ASSERT_TRUE(main.Command("point 7 1 2 3"));
    ASSERT_TRUE(DispatchWhenReady(second));
    EXPECT_TRUE(main.WaitForLine("sent point 1"));
    EXPECT_EQ(receiver.points.size(), 1u);
    // The first plug-in finds its connection closed, and its next send connects it again.
    ASSERT_TRUE(DispatchWhenReady(first));
    // The endpoint learns of the closed connection by dispatching, which is why the descriptor is
    // served before this check.
    EXPECT_FALSE(first.IsConnected());
    EXPECT_TRUE(first.SendMessageMeasureALL());
    EXPECT_TRUE(first.IsConnected());
}

TEST_F(KasoIpcCommTest, MessagesOfThePluginReachTheMainProgram)
{
    FakeKaVemoProcess main;
    ASSERT_TRUE(main.WaitUntilListening());
    KasoIpcComm ipc(KasoChannelClient);

    KaPoint picked(5, 1.5, -2, 0.25);
    // The door sign needs a surrogate pair on the way and is printed by the main program as the
    // four UTF-8 bytes F0 9F 9A AA.
    picked.SetName(L"T\u00fcre\U0001F6AA");
    EXPECT_TRUE(ipc.SendMessageW(picked));
    EXPECT_TRUE(main.WaitForLine("received point 5 1.5 -2 0.25 T\xC3\xBCre\xF0\x9F\x9A\xAA"));

    KaPointList blocks;
    // The loop variable is the number and all three coordinates of its point; the printed line
    // confirms only how many points arrived.
    for (unsigned int id = 1; id <= 3; ++id)
        blocks.Add(new KaPoint(id, id, id, id, 7));
    EXPECT_TRUE(ipc.SendMessageW(blocks));
    EXPECT_TRUE(main.WaitForLine("received list 3"));

    EXPECT_TRUE(ipc.SendMessageReflektorHeight(1.5));
    EXPECT_TRUE(main.WaitForLine("received height 1.5"));
    EXPECT_TRUE(ipc.SendMessageMeasureALL());
    EXPECT_TRUE(main.WaitForLine("received measure"));
    // Holds the outcome of the latest send only, here the measure request.
    EXPECT_EQ(ipc.GetLastSendResult(), KaIpcSendResult::Delivered);
}

TEST_F(KasoIpcCommTest, BothSidesSendingAtTheSameMomentBothComplete)
{
    FakeKaVemoProcess main;
    ASSERT_TRUE(main.WaitUntilListening());
    KasoIpcComm ipc(KasoChannelClient);
    PluginReceiver receiver(ipc);
    // Sets up the connection, so that the crossing below involves nothing but the two points.
    ASSERT_TRUE(ipc.SendMessageRequestStationPoint());

    // The main program sends its point once the plug-in's has arrived, before it handles that one.
    ASSERT_TRUE(main.Command("cross 9 4 5 6"));
    // Waiting for "armed" makes sure the command is in force before the plug-in sends; otherwise
    // its point could be handled before the main program is ready to cross it.
    ASSERT_TRUE(main.WaitForLine("armed"));
    EXPECT_TRUE(ipc.SendMessageW(KaPoint(8, 1, 2, 3)));
    // The main program's point was handled inside the plug-in's send. An endpoint that waited for
    // its acknowledgement without serving incoming messages would block here, as the main program
    // is waiting for one too.
    ASSERT_EQ(receiver.points.size(), 1u);
    EXPECT_EQ(receiver.points[0].GetId(), 9u);
    // The main program handled the plug-in's point inside its own send, which then completed too.
    EXPECT_EQ(main.NextLine(), "received point 8 1 2 3 ");
    // NextLine is used for both lines because their order matters: point 8 is handled first, and
    // only then does the main program's own send finish.
    EXPECT_EQ(main.NextLine(), "sent point 1");
}

TEST_F(KasoIpcCommTest, AMainProgramThatDiesInTheMiddleOfASendEndsItAtOnce)
{
    SetProgramFolder("/opt/kaso/");
    FakeKaVemoProcess main;
    ASSERT_TRUE(main.WaitUntilListening());
    KasoIpcComm ipc(KasoChannelClient);
    RecordStarts(ipc);
    // Far beyond the test's own time limit: only the peer's end can end the send.
    ipc.SetTimeout(std::chrono::hours(24));

    ASSERT_TRUE(main.Command("die"));
    // The main program now ends on the next message it gets, not at once, so the send below finds
    // a live connection and loses it while waiting.
    ASSERT_TRUE(main.WaitForLine("armed"));
    EXPECT_FALSE(ipc.SendMessageMeasureALL());
    EXPECT_EQ(ipc.GetLastSendResult(), KaIpcSendResult::PeerLost);
    // Exit code 3 shows that the main program ended in the way the command asked for.
    EXPECT_EQ(main.WaitForExit(), 3);

    // Its socket file is left behind, but nobody listens there: the main program is started again.
    EXPECT_FALSE(ipc.SendMessageW(KaPoint(0, 1, 2, 3)));
    // PeerLost means that a connection broke during the send; NoPeer means that none could be
    // made. Only the second send tries to connect afresh.
    EXPECT_EQ(ipc.GetLastSendResult(), KaIpcSendResult::NoPeer);
    EXPECT_TRUE(ipc.StartKasoServerApplication());
    // One entry, although two sends failed before: a failed send does not start the program, only
    // the explicit call does.
    EXPECT_EQ(started, std::vector<std::string>{"/opt/kaso/KaVemo"});
}

// A main program that does not handle a message within the plug-in's wait is dropped, so that the host goes
// on; it is running, so it is not started a second time, and the plug-in's next send connects to it again.
TEST_F(KasoIpcCommTest, AMainProgramThatDoesNotAnswerInTimeIsDroppedAndStartsNoSecondOne)
{
    SetProgramFolder("/opt/kaso/");
    FakeKaVemoProcess main({"--station", "1,2,3,1.5"});
    ASSERT_TRUE(main.WaitUntilListening());
    KasoIpcComm ipc(KasoChannelClient);
    PluginReceiver receiver(ipc);
    RecordStarts(ipc);

    // The main program holds the measure request until it is released: the send times out.
    ASSERT_TRUE(main.Command("hold"));
    ASSERT_TRUE(main.WaitForLine("armed"));
    // The time is only printed. No limit is checked, so a slow machine can't fail the test here.
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_FALSE(ipc.SendMessageMeasureALL());
    std::cout << "the plug-in gave up after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked).count()
              << " ms\n";
    EXPECT_EQ(ipc.GetLastSendResult(), KaIpcSendResult::TimedOut);
    EXPECT_FALSE(ipc.IsConnected());
    // The request did reach the main program. A timed-out send may therefore still be carried out,
    // and sending it again could have it done twice.
    EXPECT_TRUE(main.WaitForLine("received measure"));
    // The main program is busy but still listening, which is enough to prevent a start even though
    // the endpoint has dropped its connection.
    EXPECT_FALSE(ipc.StartKasoServerApplication());
    EXPECT_TRUE(started.empty());

    ASSERT_TRUE(main.Command("release"));
    // Released, the main program can take the new connection. The send makes that connection
    // itself, without a call to Open.
    EXPECT_TRUE(ipc.SendMessageRequestStationPoint());
    EXPECT_EQ(receiver.stations, 1);
    EXPECT_EQ(receiver.station.z, 3);
}

TEST_F(KasoIpcCommTest, WithoutMainProgramSendsFailAndAMainProgramStartedLaterIsFound)
{
    KasoIpcComm ipc(KasoChannelClosed);
    PluginReceiver receiver(ipc);
    // Open fails as nobody listens, but the endpoint stays willing to connect: the send further
    // down succeeds without another Open once the main program runs.
    EXPECT_FALSE(ipc.Open(KasoChannelClient));
    EXPECT_FALSE(ipc.SendMessageRequestStationPoint());
    EXPECT_EQ(ipc.GetLastSendResult(), KaIpcSendResult::NoPeer);
    EXPECT_EQ(receiver.stations, 0);
    EXPECT_EQ(receiver.station.x, 0);

    FakeKaVemoProcess main({"--station", "4,5,6,1.5"});
    ASSERT_TRUE(main.WaitUntilListening());
    EXPECT_TRUE(ipc.SendMessageRequestStationPoint());
    EXPECT_EQ(receiver.station.x, 4);

    // A terminated endpoint stays closed until it is opened again.
    EXPECT_TRUE(ipc.Terminate());
    // The main program is still running here, so NoPeer comes from the endpoint being closed and
    // not from an absent peer.
    EXPECT_FALSE(ipc.SendMessageMeasureALL());
    EXPECT_EQ(ipc.GetLastSendResult(), KaIpcSendResult::NoPeer);
    EXPECT_TRUE(ipc.Open(KasoChannelClient));
    EXPECT_TRUE(ipc.SendMessageMeasureALL());
}

TEST_F(KasoIpcCommTest, TheMainProgramIsStartedFromTheRegisteredFolderAtMostOnceInTenSeconds)
{
    // The ten-second limit is measured on this clock, so the test moves time forward without
    // waiting.
    testsupport::FakeClock clock;
    struct Case {
        std::optional<std::string> folder;
        std::optional<std::string> program;
    };
    // A trailing backslash is turned into a slash and a missing one is added, so the first three
    // folders name the same program. Only an absolute folder leads to a start.
    const Case cases[] = {
        {"/opt/kaso/", "/opt/kaso/KaVemo"},
        {"/opt/kaso\\", "/opt/kaso/KaVemo"},
        {"/opt/kaso", "/opt/kaso/KaVemo"},
        {"opt/kaso/", std::nullopt}, // relative: it would depend on where the host runs
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SetProgramFolder(c.folder);
        // A new endpoint for each case, because the limit belongs to the endpoint. The clock does
        // not move between two cases, yet the first start of the next case has to succeed.
        KasoIpcComm ipc(KasoChannelClient);
        started.clear();
        RecordStarts(ipc);
        const std::string what = c.folder.value_or("(none)");

        EXPECT_EQ(ipc.StartKasoServerApplication(), c.program.has_value()) << what;
        if (!c.program) {
            EXPECT_TRUE(started.empty()) << what;
            // Without a usable folder there was no start, so there is no waiting time to check.
            continue;
        }
        EXPECT_EQ(started, std::vector<std::string>{*c.program}) << what;
        clock.Advance(std::chrono::milliseconds(9999));
        // At 9999 ms the limit still holds, and at 10000 ms it is over. The refused call in
        // between does not begin a new wait, or the call one millisecond later would fail as well.
        EXPECT_FALSE(ipc.StartKasoServerApplication()) << what;
        clock.Advance(std::chrono::milliseconds(1));
        EXPECT_TRUE(ipc.StartKasoServerApplication()) << what;
        EXPECT_EQ(started.size(), 2u) << what;
    }

    // A main program that listens is not started again.
    SetProgramFolder("/opt/kaso/");
    FakeKaVemoProcess main;
    ASSERT_TRUE(main.WaitUntilListening());
    // Created closed, so the endpoint has no connection of its own to judge by and still has to
    // find out that a main program is listening.
    KasoIpcComm ipc(KasoChannelClosed);
    started.clear();
    RecordStarts(ipc);
    EXPECT_FALSE(ipc.StartKasoServerApplication());
    EXPECT_TRUE(started.empty());
}

// The plug-in's side of malformed messages, with the test playing the main program byte by byte.
TEST_F(KasoIpcCommTest, MalformedMessagesAreRefusedAndTheConnectionGoesOn)
{
    // The listener has to exist before the endpoint, which connects on construction. The
    // connection then waits in the socket's queue until Accept, so one thread can play both sides.
    KaIpcListener listener(runtime.SocketPath());
    ASSERT_EQ(listener.GetStatus(), KaIpcListener::Status::Listening);
    KasoIpcComm ipc(KasoChannelClient);
    PluginReceiver receiver(ipc);
    KaIpcListener::Accepted main = listener.Accept();
    ASSERT_TRUE(main.socket.IsOpen());

    const Bytes station = KaIpcCodec::Encode(KaVemoIpcStationPoint{1, 2, 3, 4});
    struct Case {
        const char* what;
        std::uint32_t id;
        Bytes payload;
        // What the acknowledgement is expected to say. Ignoring a well-formed message counts as
        // handled; only a payload that can't be decoded or an unknown id does not.
        bool handled;
    };
    const Case cases[] = {
        {"station of 31 bytes", KaIpcStation, Bytes(station.begin(), station.end() - 1), false},
        {"height of 9 bytes", KaIpcReflHeight, Bytes(9, 0), false},
        {"list of 5 points holding none", KaIpcPointList, Bytes{5, 0, 0, 0, 0, 0, 0, 0}, false},
        {"message of no known id", 77, Bytes{}, false},
        {"request, which the plug-in answers by ignoring it", KaIpcRequestStationPoint, Bytes{}, true},
        {"text, which the plug-in ignores", KaIpcString, Bytes{'a', 0}, true},
        {"station", KaIpcStation, station, true},
    };
    std::uint32_t sequence = 0;
    for (const Case& c : cases) {
        // Each round runs in a fixed order in this one thread: write the message, let the endpoint
        // handle it, then read the acknowledgement. Reading before dispatching would block, as
        // nothing would have been sent yet.
        WriteAll(main.socket.Get(), Message(++sequence, c.id, c.payload));
        ASSERT_TRUE(DispatchWhenReady(ipc)) << c.what;
        const KaIpcFrame ack = ReadFrame(main.socket.Get());
        EXPECT_EQ(ack.kind, KaIpcFrame::Acknowledge) << c.what;
        // The acknowledgement repeats the number of its message, so numbers that rise from 1
        // reveal an answer that belongs to an earlier case.
        EXPECT_EQ(ack.sequence, sequence) << c.what;
        EXPECT_EQ(ack.AcknowledgesHandled(), c.handled) << c.what;
        // Stays 0 until the last case. The 31-byte station comes first and has the same id, so a
        // partly decoded one would be counted here.
        EXPECT_EQ(receiver.stations, int(c.id == KaIpcStation && c.handled)) << c.what;
    }
    // The valid station comes after four refusals on the same connection, so its arrival shows
    // that a refused message leaves the stream in step.
    EXPECT_EQ(receiver.station.z, 3);
    EXPECT_TRUE(receiver.heights.empty());
    EXPECT_EQ(receiver.lists, 0);
}

} // namespace
