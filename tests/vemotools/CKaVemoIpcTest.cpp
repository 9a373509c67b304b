// The main program's endpoint: its socket, the users it talks to, and what it does with frames that are wrong.

#include "core/objects/Link.h"
#include "core/objects/LinkHdl.h"
#include "tests/support/FakeKaVemoProcess.h"
#include "tests/vemotools/IpcPluginReceiver.h"
#include "tests/vemotools/IpcTestFrames.h"
#include "tests/vemotools/IpcTestRuntime.h"
#include "vemotools/CVemoStandpunkt.h"
#include "vemotools/ipc/CKaVemoIpc.h"
#include "vemotools/ipc/KaIpcCodec.h"
#include "vemotools/ipc/KaIpcConnector.h"
#include "vemotools/ipc/KaIpcMessageId.h"
#include "vemotools/ipc/KasoIpcComm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <linux/securebits.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ipctest;
using testsupport::FakeKaVemoProcess;

class CKaVemoIpcTest : public ::testing::Test {
protected:
    IpcRuntime runtime;
};

// Sends a reflector height over a raw connection and tells whether the main program handled it.
void ExpectHeightHandled(int socket, std::uint32_t sequence, FakeKaVemoProcess& main, double height)
{
    WriteAll(socket, Message(sequence, KaIpcReflHeight, KaIpcCodec::EncodeReflHeight(height)));
    const KaIpcFrame ack = ReadFrame(socket);
    EXPECT_EQ(ack.sequence, sequence);
    EXPECT_TRUE(ack.AcknowledgesHandled());
    EXPECT_TRUE(main.WaitForLine("received height " + std::to_string(int(height))));
}

TEST_F(CKaVemoIpcTest, MalformedAndOversizedFramesAreRefusedAndTheConnectionGoesOn)
{
    FakeKaVemoProcess main;
    ASSERT_TRUE(main.WaitUntilListening());
    KaIpcConnector::Result plugin = KaIpcConnector::Connect(runtime.SocketPath());
    ASSERT_EQ(plugin.status, KaIpcConnector::Status::Connected);
    const int socket = plugin.socket.Get();

    KaPoint named(3, 1, 2, 3);
    named.SetName(L"T\u00fcre");
    Bytes endless = *KaIpcCodec::Encode(named);
    endless.resize(4 + 2 * 4); // the id and the name without its end
    Bytes otherVersion = FrameBytes(KaIpcFrame::Message, 0, KaIpcReflHeight, KaIpcCodec::EncodeReflHeight(1), 8);
    otherVersion[4] = 9;

    struct Case {
        const char* what;
        Bytes header;             // the frame up to the payload's start
        Bytes payload;            // written after it
        std::size_t fillerBytes;  // then this many more bytes
    };
    const std::uint32_t oversize = KaIpcFrame::kMaxPayload + 1;
    const Case cases[] = {
        {"point whose name has no end", FrameBytes(KaIpcFrame::Message, 0, KaIpcPoint, {}, 12), endless, 0},
        {"station request with a payload", FrameBytes(KaIpcFrame::Message, 0, KaIpcRequestStationPoint, {}, 1), Bytes{1}, 0},
        {"height of 7 bytes", FrameBytes(KaIpcFrame::Message, 0, KaIpcReflHeight, {}, 7), Bytes(7, 0), 0},
        {"plane, which the main program does not take", FrameBytes(KaIpcFrame::Message, 0, KaIpcPlane, {}, 0), {}, 0},
        {"frame of another version", Bytes(otherVersion.begin(), otherVersion.begin() + 20), Bytes(otherVersion.begin() + 20, otherVersion.end()), 0},
        {"payload above the limit", FrameBytes(KaIpcFrame::Message, 0, KaIpcPointList, {}, oversize), {}, oversize},
    };
    std::uint32_t sequence = 0;
    for (const Case& c : cases) {
        Bytes header = c.header;
        const std::uint32_t number = ++sequence;
        header[8] = static_cast<unsigned char>(number);
        WriteAll(socket, header);
        WriteAll(socket, c.payload);
        const Bytes filler(65536, 0x5A);
        for (std::size_t left = c.fillerBytes; left > 0;) {
            const std::size_t size = std::min(left, filler.size());
            WriteAll(socket, Bytes(filler.begin(), filler.begin() + static_cast<std::ptrdiff_t>(size)));
            left -= size;
        }
        const KaIpcFrame ack = ReadFrame(socket);
        EXPECT_EQ(ack.kind, KaIpcFrame::Acknowledge) << c.what;
        EXPECT_EQ(ack.sequence, number) << c.what;
        EXPECT_FALSE(ack.AcknowledgesHandled()) << c.what;
        ExpectHeightHandled(socket, ++sequence, main, number);
    }
}

TEST_F(CKaVemoIpcTest, BytesThatStartNoFrameCloseThatConnectionOnly)
{
    FakeKaVemoProcess main;
    ASSERT_TRUE(main.WaitUntilListening());
    KaIpcConnector::Result first = KaIpcConnector::Connect(runtime.SocketPath());
    ASSERT_EQ(first.status, KaIpcConnector::Status::Connected);
    WriteAll(first.socket.Get(), Bytes(40, 'x'));
    // Closed, or reset for the bytes it left unread.
    KaIpcFrame frame;
    EXPECT_THAT(ReadFrame(first.socket.Get(), frame),
                testing::AnyOf(KaIpcFrameReader::Status::Closed, KaIpcFrameReader::Status::Broken));

    KaIpcConnector::Result second = KaIpcConnector::Connect(runtime.SocketPath());
    ASSERT_EQ(second.status, KaIpcConnector::Status::Connected);
    ExpectHeightHandled(second.socket.Get(), 1, main, 2);
}

// Connects to the endpoint as user uid and sends it a reflector height. The child keeps its right to pass
// the folder's and socket's permissions, so that only the endpoint's check of the peer stands in the way.
// Exits 0 when the height was acknowledged, 1 when the connection was closed without an answer, 2 on failure.
[[noreturn]] void ConnectAs(uid_t uid, const std::string& path)
{
    if (uid != 0 && (::prctl(PR_SET_SECUREBITS, SECBIT_NO_SETUID_FIXUP) != 0 || ::setresuid(uid, uid, uid) != 0))
        ::_exit(2);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 ||
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        ::_exit(2);
    const Bytes message = Message(1, KaIpcReflHeight, KaIpcCodec::EncodeReflHeight(1.5));
    // The endpoint may have closed the connection already.
    if (::send(fd, message.data(), message.size(), MSG_NOSIGNAL) != ssize_t(message.size()))
        ::_exit(errno == EPIPE || errno == ECONNRESET ? 1 : 2);
    unsigned char answer[24];
    std::size_t got = 0;
    while (got < sizeof answer) {
        const ssize_t n = ::read(fd, answer + got, sizeof answer - got);
        if (n == 0)
            ::_exit(1);
        if (n < 0)
            ::_exit(errno == ECONNRESET ? 1 : 2);
        got += static_cast<std::size_t>(n);
    }
    ::_exit(answer[6] == KaIpcFrame::Acknowledge && answer[20] == 1 ? 0 : 2);
}

class HeightCounter : public LinkHdl {
public:
    int heights = 0;
    std::int32_t OnHeight(void*)
    {
        ++heights;
        return 1; // taken
    }
};

TEST_F(CKaVemoIpcTest, AConnectionOfAnotherUserIsClosedUnheard)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to connect as another user";
    CKaVemoIpc ipc(nullptr);
    ASSERT_EQ(ipc.GetListenStatus(), KaIpcListener::Status::Listening);
    HeightCounter counter;
    ipc.SetRecReflHeightLink(Link(&counter, &HeightCounter::OnHeight));

    struct Case {
        uid_t uid;
        int exitCode;
        int heights;
    };
    const Case cases[] = {{65534, 1, 0}, {0, 0, 1}};
    for (const Case& c : cases) {
        const std::string path = runtime.SocketPath();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            ConnectAs(c.uid, path);
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kPatience;
        while (::waitpid(child, &status, WNOHANG) == 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "uid " << c.uid;
            pollfd ready{ipc.GetDescriptor(), POLLIN, 0};
            if (::poll(&ready, 1, 50) == 1)
                ipc.DispatchReady();
        }
        ASSERT_TRUE(WIFEXITED(status)) << "uid " << c.uid;
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << "uid " << c.uid;
        EXPECT_EQ(counter.heights, c.heights) << "uid " << c.uid;
    }
}

TEST_F(CKaVemoIpcTest, TheSocketLivesInAFolderOnlyTheUserMayEnter)
{
    CKaVemoIpc ipc(nullptr);
    ASSERT_EQ(ipc.GetListenStatus(), KaIpcListener::Status::Listening);
    struct stat folder {};
    ASSERT_EQ(::lstat(KaIpcSocketPath::Folder().c_str(), &folder), 0);
    EXPECT_TRUE(S_ISDIR(folder.st_mode));
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(folder.st_uid, ::geteuid());
}

TEST_F(CKaVemoIpcTest, ASecondMainProgramFindsTheSocketInUseAndAStaleSocketIsTakenOver)
{
    {
        CKaVemoIpc first(nullptr);
        ASSERT_EQ(first.GetListenStatus(), KaIpcListener::Status::Listening);
        CKaVemoIpc second(nullptr);
        EXPECT_EQ(second.GetListenStatus(), KaIpcListener::Status::InUse);
        // The first one still takes connections.
        EXPECT_EQ(KaIpcConnector::Connect(runtime.SocketPath()).status, KaIpcConnector::Status::Connected);
    }
    EXPECT_EQ(KaIpcConnector::Connect(runtime.SocketPath()).status, KaIpcConnector::Status::NoListener);

    // A socket file that nobody listens at, as a program that died leaves it.
    {
        FakeKaVemoProcess main;
        ASSERT_TRUE(main.WaitUntilListening());
        ASSERT_TRUE(main.Command("die"));
        ASSERT_TRUE(main.WaitForLine("armed"));
        KaIpcConnector::Result plugin = KaIpcConnector::Connect(runtime.SocketPath());
        WriteAll(plugin.socket.Get(), Message(1, KaIpcMeasureAll));
        EXPECT_EQ(main.WaitForExit(), 3);
    }
    struct stat left {};
    ASSERT_EQ(::lstat(runtime.SocketPath().c_str(), &left), 0);
    ASSERT_TRUE(S_ISSOCK(left.st_mode));
    CKaVemoIpc next(nullptr);
    EXPECT_EQ(next.GetListenStatus(), KaIpcListener::Status::Listening);
}

// The lock file beside the socket lives as long as the listener that holds it; a program that finds the
// socket in use leaves both alone.
TEST_F(CKaVemoIpcTest, TheLockFileGoesWithTheListener)
{
    const std::string lock = runtime.SocketPath() + ".lock";
    {
        CKaVemoIpc first(nullptr);
        ASSERT_EQ(first.GetListenStatus(), KaIpcListener::Status::Listening);
        EXPECT_TRUE(std::filesystem::exists(lock));
        {
            CKaVemoIpc second(nullptr);
            EXPECT_EQ(second.GetListenStatus(), KaIpcListener::Status::InUse);
        }
        EXPECT_TRUE(std::filesystem::exists(lock));
        EXPECT_EQ(KaIpcConnector::Connect(runtime.SocketPath()).status, KaIpcConnector::Status::Connected);
    }
    EXPECT_FALSE(std::filesystem::exists(lock));
    EXPECT_FALSE(std::filesystem::exists(runtime.SocketPath()));
    CKaVemoIpc next(nullptr);
    EXPECT_EQ(next.GetListenStatus(), KaIpcListener::Status::Listening);
}

TEST_F(CKaVemoIpcTest, AFileInThePlaceOfTheSocketIsLeftAlone)
{
    ASSERT_TRUE(KaIpcSocketPath::PrepareFolder(KaIpcSocketPath::Folder()));
    std::ofstream(runtime.SocketPath()) << "notes";
    CKaVemoIpc ipc(nullptr);
    EXPECT_EQ(ipc.GetListenStatus(), KaIpcListener::Status::Failed);
    std::ifstream kept(runtime.SocketPath());
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "notes");
}

// A plug-in that has just connected (or connected again after its host restarted) gets what the main program
// sends next, though the main program's event loop has not yet handled the connection: a point measured at that
// moment is not lost.
TEST_F(CKaVemoIpcTest, WhatIsSentRightAfterAPlugInConnectedReachesIt)
{
    KaPointList list;
    list.Add(KaPoint(7, 1, 2, 3));
    KaPlane plane;
    plane.C() = 1;
    const struct {
        const char* what;
        std::uint32_t id;
        std::function<bool(CKaVemoIpc&)> send;
    } senders[] = {
        {"point", KaIpcPoint, [](CKaVemoIpc& ipc) { return ipc.SendMessageW(KaPoint(1, 2, 3, 4)); }},
        {"list", KaIpcPointList, [&](CKaVemoIpc& ipc) { return ipc.SendMessageW(list); }},
        {"plane", KaIpcPlane, [&](CKaVemoIpc& ipc) { return ipc.SendMessageW(plane); }},
        {"station", KaIpcStation, [](CKaVemoIpc& ipc) { return ipc.SendMessageW(CVemoStandpunkt(L"", 1, 2, 3, 1.6)); }},
        {"height", KaIpcReflHeight, [](CKaVemoIpc& ipc) { return ipc.SendReflHeight(1.5); }},
    };
    for (const bool reconnected : {false, true}) {
        for (const auto& c : senders) {
            SCOPED_TRACE(std::string(c.what) + (reconnected ? ", plug-in connected again" : ", first connection"));
            CKaVemoIpc ipc(nullptr);
            ASSERT_EQ(ipc.GetListenStatus(), KaIpcListener::Status::Listening);
            if (reconnected) {
                // The host of an earlier connection has ended.
                KaIpcConnector::Result earlier = KaIpcConnector::Connect(runtime.SocketPath());
                ASSERT_EQ(earlier.status, KaIpcConnector::Status::Connected);
                ipc.DispatchReady();
                ASSERT_TRUE(ipc.IsConnected());
                earlier.socket.Reset();
            }
            KaIpcConnector::Result plugin = KaIpcConnector::Connect(runtime.SocketPath());
            ASSERT_EQ(plugin.status, KaIpcConnector::Status::Connected);
            // The plug-in's acknowledgement of the main program's first message waits in the socket already.
            WriteAll(plugin.socket.Get(), Ack(1, c.id));

            EXPECT_TRUE(c.send(ipc));
            EXPECT_EQ(ipc.GetLastSendResult(), KaIpcSendResult::Delivered);
            const KaIpcFrame frame = ReadFrame(plugin.socket.Get());
            EXPECT_EQ(frame.kind, KaIpcFrame::Message);
            EXPECT_EQ(frame.id, c.id);
        }
    }
}

// The plug-in's host is busy in a long command and reads nothing: the main program drops the plug-in once its
// time-out has passed, whether the message waits in the socket or does not fit into it, and says so through the
// drop hook. When the host comes back, what the main program gave up on is not handled late.
TEST_F(CKaVemoIpcTest, APlugInThatDoesNotAnswerInTimeIsDroppedAndGetsNothingLate)
{
    KaPointList big;
    for (unsigned int id = 1; id <= 20000; ++id)
        big.Add(KaPoint(id, id, 2.0 * id, 3));
    const struct {
        const char* what;
        std::function<bool(CKaVemoIpc&)> send;
    } cases[] = {
        {"a point, which waits in the socket", [](CKaVemoIpc& ipc) { return ipc.SendMessageW(KaPoint(5, 1, 2, 3)); }},
        {"a point list larger than the socket holds", [&](CKaVemoIpc& ipc) { return ipc.SendMessageW(big); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CKaVemoIpc ipc(nullptr);
        ASSERT_EQ(ipc.GetListenStatus(), KaIpcListener::Status::Listening);
        ipc.SetTimeout(std::chrono::milliseconds(300));
        int drops = 0;
        ipc.SetDropHook([&] { ++drops; });
        KasoIpcComm plugin(KasoChannelClient);
        PluginReceiver receiver(plugin);
        ASSERT_TRUE(plugin.IsConnected());

        EXPECT_FALSE(c.send(ipc));
        EXPECT_EQ(ipc.GetLastSendResult(), KaIpcSendResult::TimedOut);
        EXPECT_EQ(drops, 1);
        EXPECT_FALSE(ipc.IsConnected());

        // The host's event loop runs again.
        plugin.DispatchReady();
        EXPECT_TRUE(receiver.points.empty());
        EXPECT_EQ(receiver.lists, 0);
        EXPECT_FALSE(plugin.IsConnected());
    }
}

class Handlers : public LinkHdl {
public:
    std::int32_t One(void*) { return 1; }
    std::int32_t Two(void*) { return 2; }
};

TEST_F(CKaVemoIpcTest, EachLinkSetterReturnsTheLinkItReplaces)
{
    CKaVemoIpc ipc(nullptr);
    Handlers handlers;
    using Setter = Link (CKaVemoIpc::*)(const Link&);
    const Setter setters[] = {&CKaVemoIpc::SetReqCoordListLink,  &CKaVemoIpc::SetReqCurrentPlaneLink,
                              &CKaVemoIpc::SetReqStationPointLink, &CKaVemoIpc::SetReqMeasureAllLink,
                              &CKaVemoIpc::SetRecReflHeightLink,   &CKaVemoIpc::SetRcvCoordLink,
                              &CKaVemoIpc::SetRcvCoordListLink};
    for (std::size_t i = 0; i < std::size(setters); ++i) {
        EXPECT_FALSE((ipc.*setters[i])(Link(&handlers, &Handlers::One)).IsSet()) << i;
        EXPECT_EQ((ipc.*setters[i])(Link(&handlers, &Handlers::Two)).Call(nullptr), 1) << i;
        EXPECT_EQ((ipc.*setters[i])(Link()).Call(nullptr), 2) << i;
    }
    EXPECT_EQ(ipc.GetReceivedCoord(), nullptr);
    EXPECT_EQ(ipc.GetReceivedCoordList(), nullptr);
}

} // namespace
