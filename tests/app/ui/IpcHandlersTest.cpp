// The application object answers the CAD plug-in: a plug-in endpoint on a thread of its own sends requests
// while the program handles its endpoint's messages; a plug-in that stops answering does not hold up the
// program's windows.

#include "tests/app/ui/AppRig.h"
#include "tests/app/ui/MessageWindowLines.h"
#include "tests/app/ui/RunProgram.h"

#include "app/instrument/KaTheodolit.h"
#include "app/ui/text/KaVemoStrings.h"
#include "tests/support/WaitUntil.h"
#include "tests/vemotools/IpcPluginReceiver.h"
#include "tests/vemotools/IpcTestFrames.h"
#include "uikit/KaQtPlatform.h"
#include "uikit/KaSystemSound.h"
#include "vemotools/ipc/KaIpcConnector.h"
#include "vemotools/ipc/KaIpcMessageId.h"

#include <QTest>
#include <QTimer>

#include <poll.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>

namespace {

using apptest::AppRig;
using namespace std::chrono_literals;

class IpcHandlers : public testing::Test {
protected:
    // Runs the plug-in's script on its own thread while this thread handles the program's endpoint, until the
    // script is done.
    static void WithPlugin(const std::function<void(KasoIpcComm&, ipctest::PluginReceiver&)>& script)
    {
        CKaVemoIpc* ipc = GetKaVemoIpc();
        ASSERT_NE(ipc, nullptr);
        std::atomic<bool> done = false;
        std::thread plugin([&] {
            KasoIpcComm comm(KasoChannelClient);
            ipctest::PluginReceiver receiver(comm);
            script(comm, receiver);
            done = true;
        });
        const auto end = std::chrono::steady_clock::now() + testsupport::kPatience;
        while (!done && std::chrono::steady_clock::now() < end) {
            pollfd ready{ipc->GetDescriptor(), POLLIN, 0};
            if (::poll(&ready, 1, 20) == 1)
                ipc->DispatchReady();
        }
        plugin.join();
        EXPECT_TRUE(done);
    }

    AppRig rig;
};

TEST_F(IpcHandlers, AnswerWithThePointsTheStationAndNoPlane)
{
    std::string seen;
    rig.StoreSettings([&](KaVemoAppSettings& s) {
        s.portName = string2wstring(rig.port.SlavePath());
        s.driverPath = L"" LINE_TEST_DRIVER;
    });
    rig.services.run = [&](CKaVemoApp& app) {
        KaPoint named(4, 1.5, 2.5, 3.5);
        named.SetName(L"Türecke");
        app.GetProject()->GetPointList()->Add(named);
        app.GetProject()->GetPointList()->Add(KaPoint(9, -1, -2, -3));

        WithPlugin([](KasoIpcComm& comm, ipctest::PluginReceiver& receiver) {
            EXPECT_TRUE(comm.SendMessageRequestKaPointList());
            EXPECT_EQ(receiver.lists, 1) << "the answer arrives before the request returns";
            ASSERT_EQ(receiver.list.Count(), 2);
            EXPECT_EQ(receiver.list.First()->GetName(), L"Türecke");
            EXPECT_EQ(receiver.list.Find(9u)->z, -3);

            EXPECT_TRUE(comm.SendMessageRequestStationPoint());
            EXPECT_EQ(receiver.stations, 1);
            EXPECT_EQ(receiver.station.x, 0) << "not oriented: an empty station";

            EXPECT_TRUE(comm.SendMessageRequestCurrentPlane());
            EXPECT_FALSE(receiver.plane) << "no projection plane: no answer";
        });

        app.GetTheodolit()->SetStation(CVemoStandpunkt(L"S7", 10, 20, 30, 1.6));
        app.GetTheodolit()->SetOrientation(KaVemoOrientation(0.1, 1, 0, true));
        WithPlugin([](KasoIpcComm& comm, ipctest::PluginReceiver& receiver) {
            EXPECT_TRUE(comm.SendMessageRequestStationPoint());
            EXPECT_EQ(receiver.station.x, 10);
            EXPECT_EQ(receiver.station.y, 20);
            EXPECT_EQ(receiver.station.z, 30);
            EXPECT_TRUE(comm.SendMessageMeasureALL());
            EXPECT_FALSE(comm.SendMessageReflektorHeight(1.75)) << "no measurement page to take it";
        });
        // The instrument's thread sends the command while the program runs; ending the program first would
        // drop it.
        const auto end = std::chrono::steady_clock::now() + testsupport::kPatience;
        while (seen.find("ALL\r\n") == std::string::npos && std::chrono::steady_clock::now() < end)
            seen += rig.port.ReadSome(100ms);
        return int(ETSLayoutPropertySheet::IdCancel);
    };
    CKaVemoApp app(rig.services);
    app.InitInstance();

    EXPECT_NE(seen.find("ALL\r\n"), std::string::npos) << "the plug-in's ALL reached the instrument";
}

// The running program with its event loop, as the surveyor has it, and a plug-in whose host got stuck.
class PlugInNoAnswer : public testing::Test {
protected:
    static constexpr int kPatienceMs = 15000;

    PlugInNoAnswer()
    {
        m_previousSound = KaSystemSound::SetPlayer([](const std::string&) {});
        rig.StoreSettings([&](KaVemoAppSettings& s) {
            s.portName = string2wstring(rig.port.SlavePath());
            s.driverPath = L"" LINE_TEST_DRIVER;
            s.autoSave = false;
        });
    }
    ~PlugInNoAnswer() override { KaSystemSound::SetPlayer(m_previousSound); }

    KaQtPlatform platform{"KaVemo"}; // first: the rig's message boxes answer in place of Qt's
    AppRig rig;
    CKaVemoQtServices services;

private:
    KaSystemSound::Player m_previousSound;
};

TEST_F(PlugInNoAnswer, APlugInThatNeverAcknowledgesIsDroppedToldAndTheNextOneIsServed)
{
    apptest::RunProgram(services, [&](CKaVemoApp& app, CPropSheetMain& sheet) {
        app.GetTheodolit()->SetStation(CVemoStandpunkt(L"S7", 10, 20, 30, 1.6));
        app.GetTheodolit()->SetOrientation(KaVemoOrientation(0.1, 1, 0, true));

        // The window thread's pulse: a timer, and the longest pause between two of its ticks.
        using Clock = std::chrono::steady_clock;
        int ticks = 0;
        Clock::time_point lastTick = Clock::now();
        Clock::duration longestPause{};
        QTimer pulse;
        pulse.setInterval(10);
        QObject::connect(&pulse, &QTimer::timeout, [&] {
            const Clock::time_point now = Clock::now();
            longestPause = std::max(longestPause, now - lastTick);
            lastTick = now;
            ++ticks;
        });
        pulse.start();

        // The first plug-in asks for the station; then its host is stuck: it reads and acknowledges nothing.
        KaIpcConnector::Result stuck = KaIpcConnector::Connect(rig.runtime.SocketPath());
        ASSERT_EQ(stuck.status, KaIpcConnector::Status::Connected);
        ipctest::WriteAll(stuck.socket.Get(), ipctest::Message(1, KaIpcRequestStationPoint));

        // A second plug-in asks too, once the program is waiting for the first one's acknowledgement.
        std::atomic<bool> done = false;
        bool delivered = false;
        double stationX = 0;
        std::thread second([&] {
            pollfd answered{stuck.socket.Get(), POLLIN, 0};
            ::poll(&answered, 1, kPatienceMs);
            KasoIpcComm comm(KasoChannelClient);
            comm.SetTimeout(std::chrono::milliseconds(kPatienceMs));
            ipctest::PluginReceiver receiver(comm);
            delivered = comm.SendMessageRequestStationPoint();
            stationX = receiver.station.x;
            done = true;
        });
        const bool served = QTest::qWaitFor([&] { return done.load(); }, kPatienceMs);
        second.join();
        ASSERT_TRUE(served) << "the second plug-in was not served";
        EXPECT_TRUE(delivered);
        EXPECT_EQ(stationX, 10);

        // The program dropped the first one and said so.
        const QString told = QString::fromStdWString(KaVemoString(kStrCadNoAnswer));
        EXPECT_TRUE(QTest::qWaitFor([&] { return apptest::MessageLines().size() == 1; }, kPatienceMs));
        EXPECT_TRUE(apptest::MessageLines().value(0).endsWith(told)) << apptest::MessageLines().value(0).toStdString();
        KaIpcFrame frame;
        EXPECT_EQ(ipctest::ReadFrame(stuck.socket.Get(), frame), KaIpcFrameReader::Status::Frame);
        EXPECT_EQ(frame.id, unsigned{KaIpcStation}) << "the answer it never acknowledged";
        EXPECT_EQ(ipctest::ReadFrame(stuck.socket.Get(), frame), KaIpcFrameReader::Status::Closed);

        // The windows go on answering.
        const int before = ticks;
        EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= before + 5; }, kPatienceMs));
        std::cout << "longest pause of the window thread: "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(longestPause).count() << " ms\n";
        sheet.EndDialog(ETSLayoutPropertySheet::IdCancel);
    });
}

} // namespace
