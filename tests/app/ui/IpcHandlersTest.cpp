// The application object answers the CAD plug-in: a plug-in endpoint on a thread of its own sends requests
// while the program handles its endpoint's messages.

#include "tests/app/ui/AppRig.h"

#include "app/instrument/KaTheodolit.h"
#include "tests/support/WaitUntil.h"
#include "tests/vemotools/IpcPluginReceiver.h"

#include <poll.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

} // namespace
