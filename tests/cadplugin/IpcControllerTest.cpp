// The controller against the stand-in main program in a process of its own: points pushed into a running
// command, requests answered while they are sent, picked points and block points, the measure trigger and the
// reflector height.

#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcedFunctions.h"
#include "cadplugin/KaHostInput.h"
#include "tests/cadhost/DemoDrawing.h"
#include "tests/cadhost/TestCommand.h"
#include "tests/cadplugin/PluginFixture.h"
#include "tests/support/FakeKaVemoProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <poll.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testsupport::FakeKaVemoProcess;

class IpcControllerTest : public PluginTest {
protected:
    // Starts the plug-in once the main program listens, and lets the main program take the connection.
    void Connect(FakeKaVemoProcess& main)
    {
        ASSERT_TRUE(main.WaitUntilListening());
        StartPlugin();
        Controller().GetStationPoint();
        ASSERT_TRUE(main.WaitForLine("received request 20"));
    }
    // Handles what the main program sent once it has arrived.
    bool DispatchWhenReady()
    {
        pollfd ready{Controller().Endpoint().GetDescriptor(), POLLIN, 0};
        if (::poll(&ready, 1, 20000) != 1)
            return false;
        Controller().Endpoint().DispatchReady();
        return true;
    }
};

// The measured points arrive while the command waits at its prompts and answer them, in user coordinates.
TEST_F(IpcControllerTest, PointsFromTheMainProgramAnswerTheRunningCommand)
{
    FakeKaVemoProcess main;
    Connect(main);
    AcGeMatrix3d ucs;
    ucs.setCoordSystem({100, 0, 0}, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
    ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
    std::vector<AcGePoint3d> user;
    // Each point is measured while the command runs: one that arrived before would be taken as a command.
    TestCommand command(0, L"ZweiPunkte", L"ZweiPunkte", [&] {
        for (const char* measured : {"point 1 101.5 2 0", "point 2 104 6 2.5"}) {
            EXPECT_TRUE(main.Command(measured));
            AcGePoint3d point;
            if (KaGetPointPrompt(L"Punkt: ", point, nullptr, false))
                user.push_back(point);
        }
        session.EndLoop();
    });
    session.SetInputTimeout(20000);
    session.Execute({L"ZweiPunkte"});
    ASSERT_EQ(user.size(), 2u);
    EXPECT_TRUE(user[0].isEqualTo({1.5, 2, 0}));
    EXPECT_TRUE(user[1].isEqualTo({4, 6, 2.5}));
    EXPECT_TRUE(main.WaitForLine("sent point 1"));
    EXPECT_TRUE(main.WaitForLine("sent point 1"));
}

TEST_F(IpcControllerTest, PointListIsDrawnWhileItsRequestIsSent)
{
    FakeKaVemoProcess main({"--point", "1,10,20,3,A", "--point", "2,11,21,3.5,B", "--point", "3,12,22,4,C",
                            "--selected", "2"});
    Connect(main);
    session.Execute({L"KavHoleCoo", L"Selektierte"});
    ASSERT_EQ(Entities<AcDbPoint>().size(), 1u);
    EXPECT_TRUE(Entities<AcDbPoint>()[0]->position().isEqualTo({11, 21, 3.5}));
    session.Execute({L"KavHoleCoo", L""});
    EXPECT_EQ(Entities<AcDbPoint>().size(), 4u);
    EXPECT_TRUE(main.WaitForLine("sent list 1"));
}

TEST_F(IpcControllerTest, UcsFromTheMainProgramsPlaneAndNothingWithoutOne)
{
    FakeKaVemoProcess main({"--plane", "0,0,2,-5"});
    Connect(main);
    session.Execute({L"KavSetzeBKS"});
    AcGeMatrix3d ucs;
    acedGetCurrentUCS(ucs);
    EXPECT_TRUE((ucs * AcGePoint3d::kOrigin).isEqualTo({0, 0, 2.5}));
    EXPECT_THAT(session.Transcript(), HasSubstr(L"UCS set\n"));

    FakeKaVemoProcess planeless({"--socket", runtime.Folder() + "/other.sock"});
    ASSERT_TRUE(planeless.WaitUntilListening());
    KaVemoAutoCad other(string2wstring(runtime.Folder() + "/other.sock").c_str());
    other.Reconnect();
    EXPECT_EQ(other.RequestCurrentPlane(), 1);
    EXPECT_TRUE(planeless.WaitForLine("received request 6"));
    AcGeMatrix3d after;
    acedGetCurrentUCS(after);
    EXPECT_TRUE(after.isEqualTo(ucs));
}

TEST_F(IpcControllerTest, StationForTheLispFunction)
{
    FakeKaVemoProcess main({"--station", "1000.5,2000.25,101.125,1.6"});
    Connect(main);
    session.Execute({L"(KavGetStation)"});
    EXPECT_THAT(session.Transcript(), HasSubstr(L"(1000.5 2000.25 101.125)\n"));
}

TEST_F(IpcControllerTest, PickedPointsGoToTheMainProgramInWorldCoordinates)
{
    FakeKaVemoProcess main;
    Connect(main);
    AcGeMatrix3d ucs;
    ucs.setCoordSystem({10, 0, 0}, AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis, AcGeVector3d::kZAxis);
    ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
    session.Execute({L"KavSelPunkt", L"1,2,3", L"0.5,0,0", L""});
    EXPECT_TRUE(main.WaitForLine("received point 0 8 1 3 "));
    EXPECT_TRUE(main.WaitForLine("received point 0 10 0.5 0 "));
    EXPECT_THAT(session.Transcript(), HasSubstr(L"WCS: 8.000 1.000 3.000\n"));
}

TEST_F(IpcControllerTest, BlockReferencesTravelAsBlockPoints)
{
    FakeKaVemoProcess main;
    Connect(main);
    session.Execute({L"KavExportBlocks"});
    EXPECT_TRUE(main.WaitForLine("received list 0"));

    ASSERT_EQ(BuildDemoDrawing(session.Database()), Acad::eOk);
    session.Execute({L"_KavExportBlocksToKaVemo"});
    EXPECT_TRUE(main.WaitForLine("received list 1"));
    EXPECT_EQ(main.NextLine(), "list point 0 6 1 0 flags 4 control 7 STEMPEL");
    EXPECT_THAT(session.Transcript(), HasSubstr(L"\nExport: STEMPEL, 6.000 1.000 0.000"));
}

TEST_F(IpcControllerTest, MeasureTriggerAndReflectorHeights)
{
    FakeKaVemoProcess main;
    Connect(main);
    EXPECT_EQ(Controller().MeasureAll(), 1);
    EXPECT_TRUE(main.WaitForLine("received measure"));

    std::vector<double> shown;
    Controller().SetReflHeightView([&](double metres) {
        shown.push_back(metres);
        Controller().SendReflHeight(metres);
    });
    ASSERT_TRUE(main.Command("height 1.5"));
    ASSERT_TRUE(DispatchWhenReady());
    EXPECT_TRUE(main.WaitForLine("sent height 1"));
    EXPECT_THAT(shown, ElementsAre(1.5));

    // A height typed in the plug-in goes over; the one shown did not.
    EXPECT_TRUE(Controller().SendReflHeight(1.75));
    EXPECT_EQ(main.NextLine(), "received height 1.75");
}

} // namespace
