// The controller against the stand-in main program in a process of its own: points pushed into a running
// command, requests answered while they are sent, picked points and block points, the measure trigger and the
// reflector height, also from the ribbon.

#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcRibbonPaletteSet.h"
#include "cadhost/AcedFunctions.h"
#include "cadplugin/KaHostInput.h"
#include "cadplugin/KaRibbonBuilder.h"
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

// The height typed into the ribbon's box reaches the main program, with a decimal point or comma; text that is
// no number sends nothing and the box shows the last height again.
TEST_F(IpcControllerTest, RibbonHeightBoxSendsTheTypedHeight)
{
    FakeKaVemoProcess main;
    KaRibbonBuilder ribbon(Controller());
    KaRibbonBuilder::SetInstance(&ribbon);
    Connect(main);
    ASSERT_TRUE(main.WaitForLine("sent station 1"));
    AcRibbonPaletteSet& palette = *acedRibbonPaletteSet(false);
    const AcRibbonItem& box = *palette.ribbonControl()->findItem(ribbon.HeightBoxId());
    const struct {
        std::wstring typed;
        const char* received; // null: nothing sent
        std::wstring shown;
    } cases[] = {
        {L"1,25", "received height 1.25", L"1.250 m"},
        {L"abc", nullptr, L"1.250 m"},
        {L"", nullptr, L"1.250 m"},
        {L"1.25", "received height 1.25", L"1.250 m"},
        {L"1,2,5", nullptr, L"1.250 m"},
        {L"nan", nullptr, L"1.250 m"},
        {L"2.5m", "received height 2.5", L"2.500 m"},
        {L"2,5 mm", nullptr, L"2.500 m"},
        {L" m", nullptr, L"2.500 m"},
        {L" 1.5 m ", "received height 1.5", L"1.500 m"},
        {L"0,75", "received height 0.75", L"0.750 m"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(palette.type(ribbon.HeightBoxId(), c.typed));
        if (c.received) {
            EXPECT_EQ(main.NextLine(), c.received) << wstring2string(c.typed);
        }
        EXPECT_EQ(box.value(), c.shown) << wstring2string(c.typed);
    }
}

TEST_F(IpcControllerTest, RibbonTogglesActAtOnceAndSpringBack)
{
    FakeKaVemoProcess main;
    KaRibbonBuilder ribbon(Controller());
    KaRibbonBuilder::SetInstance(&ribbon);
    Connect(main);
    AcRibbonPaletteSet& palette = *acedRibbonPaletteSet(false);
    session.Execute({L"RIBBON", L"Click", L"KAV_ALL"});
    EXPECT_TRUE(main.WaitForLine("received measure"));
    EXPECT_FALSE(palette.ribbonControl()->findItem(L"KAV_ALL")->isChecked());

    // Connected again, the height still goes over.
    session.Execute({L"RIBBON", L"Click", L"KAV_DoStart"});
    EXPECT_FALSE(palette.ribbonControl()->findItem(L"KAV_DoStart")->isChecked());
    ASSERT_TRUE(palette.type(ribbon.HeightBoxId(), L"1,5"));
    EXPECT_TRUE(main.WaitForLine("received height 1.5"));
}

} // namespace
