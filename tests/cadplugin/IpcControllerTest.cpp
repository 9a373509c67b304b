// The controller against the stand-in main program in a process of its own: points pushed into a running
// command, requests answered while they are sent, picked points and block points, the measure trigger and the
// reflector height, also from the ribbon.

#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcEditor.h"
#include "cadhost/AcEditorReactor.h"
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
#include <signal.h>

#include <functional>
#include <optional>
#include <utility>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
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
        if (::poll(&ready, 1, testsupport::kPatienceMs) != 1)
            return false;
        Controller().Endpoint().DispatchReady();
        return true;
    }
};

// Runs an action once when the next command starts.
class CommandStart : public AcEditorReactor {
public:
    explicit CommandStart(std::function<void()> action) : m_action(std::move(action)) { acedEditor->addReactor(this); }
    ~CommandStart() override { acedEditor->removeReactor(this); }
    CommandStart(const CommandStart&) = delete;
    CommandStart& operator=(const CommandStart&) = delete;
    void commandWillStart(const ACHAR*) override
    {
        if (m_action)
            std::exchange(m_action, nullptr)();
    }

private:
    std::function<void()> m_action;
};

// A point that the main program measures at any moment of the door command's start-up answers the command's
// first request, or the next one when it comes while the command is busy with the point before: none is lost.
TEST_F(IpcControllerTest, APointMeasuredWhileTheDoorCommandStartsIsKeptForItsRequest)
{
    enum Stage {
        MainBusyWhilePlugInConnects, // the main program takes the connection only when it sends the point
        ArrivedBeforeTheFirstRequest, // the point waits unread while the command sets up
        HandledBeforeTheFirstRequest, // the host's event loop hands it over while the command sets up
        ArrivedDuringAStationRequest, // the point crosses the plug-in's station request for an opening
    };
    const struct {
        const char* name;
        Stage stage;
        std::vector<std::wstring> script;
        std::vector<AcGePoint3d> hinges; // the centres of the doors' swings
    } cases[] = {
        {"main program busy", MainBusyWhilePlugInConnects, {L"KavTüre", L"^C"}, {{1, 0, 0}}},
        {"arrived unread", ArrivedBeforeTheFirstRequest, {L"KavTüre", L"^C"}, {{1, 0, 0}}},
        {"handed over", HandledBeforeTheFirstRequest, {L"KavTüre", L"^C"}, {{1, 0, 0}}},
        {"crossing a station request", ArrivedDuringAStationRequest, {L"KavTüre", L"4,0.1", L"^C"},
         {{4, 0, 0}, {1, 0, 0}}},
    };
    StartPlugin();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.SetDatabase(std::make_unique<AcDbDatabase>());
        session.Output().ClearTranscript();
        session.Execute({L"LINE", L"0,0", L"6,0", L""});
        FakeKaVemoProcess main({"--station", "3,-3,0,1.6"});
        ASSERT_TRUE(main.WaitUntilListening());
        if (c.stage == MainBusyWhilePlugInConnects) {
            ASSERT_EQ(::kill(main.Pid(), SIGSTOP), 0);
            Controller().Reconnect();
        } else {
            Controller().Reconnect();
            Controller().GetStationPoint();
            ASSERT_TRUE(main.WaitForLine("received request 20"));
        }

        const std::string point = "point 1 1 0.1 0";
        std::function<void()> atStart;
        switch (c.stage) {
        case MainBusyWhilePlugInConnects:
            ASSERT_TRUE(main.Command(point));
            atStart = [&] {
                ::kill(main.Pid(), SIGCONT);
                pollfd ready{Controller().Endpoint().GetDescriptor(), POLLIN, 0};
                EXPECT_EQ(::poll(&ready, 1, testsupport::kPatienceMs), 1);
            };
            break;
        case ArrivedBeforeTheFirstRequest:
        case HandledBeforeTheFirstRequest:
            atStart = [&] {
                EXPECT_TRUE(main.Command(point));
                pollfd ready{Controller().Endpoint().GetDescriptor(), POLLIN, 0};
                EXPECT_EQ(::poll(&ready, 1, testsupport::kPatienceMs), 1);
                if (c.stage == HandledBeforeTheFirstRequest)
                    Controller().Endpoint().DispatchReady();
            };
            break;
        case ArrivedDuringAStationRequest:
            ASSERT_TRUE(main.Command("cross 1 1 0.1 0"));
            ASSERT_TRUE(main.WaitForLine("armed"));
            break;
        }
        {
            const CommandStart start(atStart);
            session.Execute(c.script);
        }

        std::vector<AcGePoint3d> hinges;
        for (const AcDbArc* swing : Entities<AcDbArc>())
            hinges.push_back(swing->center());
        ASSERT_EQ(hinges.size(), c.hinges.size()) << wstring2string(session.Transcript());
        for (std::size_t i = 0; i < hinges.size(); ++i)
            EXPECT_TRUE(hinges[i].isEqualTo(c.hinges[i])) << i;
        EXPECT_THAT(session.Transcript(), Not(HasSubstr(L"Unknown command")));
        EXPECT_TRUE(main.WaitForLine("sent point 1"));
    }
}

// A station request that brings no station says so on the command line: the door command then ends without
// cutting the wall or drawing, and the LISP function returns nil.
TEST_F(IpcControllerTest, AStationRequestWithoutAnswerEndsTheDoorCommandAndGivesNil)
{
    const struct {
        const char* name;
        bool mainRunning;
        std::vector<std::string> arguments;
        const char* command;  // given to the main program first
        const wchar_t* said; // besides the missing station
    } cases[] = {
        {"no main program", false, {}, nullptr, L"\nKaVemo läuft nicht: keine Verbindung zum Hauptprogramm.\n"},
        {"main program ends at the request", true, {}, "die", L"\nKaVemo hat nicht geantwortet.\n"},
        {"main program sends no station", true, {"--no-station", "1"}, nullptr, nullptr},
    };
    StartPlugin();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.SetDatabase(std::make_unique<AcDbDatabase>());
        session.Output().ClearTranscript();
        session.Execute({L"LINE", L"0,0", L"6,0", L""});
        std::optional<FakeKaVemoProcess> main;
        if (c.mainRunning) {
            main.emplace(c.arguments);
            ASSERT_TRUE(main->WaitUntilListening());
            if (c.command) {
                ASSERT_TRUE(main->Command(c.command));
                ASSERT_TRUE(main->WaitForLine("armed"));
            }
        }
        Controller().Reconnect();

        session.Execute({L"KavTüre", L"1,0.1", L"(KavGetStation)"});
        EXPECT_THAT(Entities<AcDbArc>(), ::testing::IsEmpty());
        ASSERT_EQ(Entities<AcDbLine>().size(), 1u);
        EXPECT_TRUE(Entities<AcDbLine>()[0]->endPoint().isEqualTo({6, 0, 0}));
        const std::wstring& transcript = session.Transcript();
        EXPECT_THAT(transcript, HasSubstr(L"Fehler: Kein Standpunkt von KaVemo erhalten!\nCommand: (KavGetStation)"));
        EXPECT_THAT(transcript, HasSubstr(L"Fehler: Kein Standpunkt von KaVemo erhalten!\nnil\n"));
        if (c.said) {
            EXPECT_THAT(transcript, HasSubstr(c.said));
        }
    }
}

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
// no number, or a height more than 10 m from the point, sends nothing: it is told, and the box shows the last
// height again.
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
        const char* received; // null: nothing sent, and that told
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
        {L"10.5", nullptr, L"0.750 m"},
        {L"1e300", nullptr, L"0.750 m"},
        {L"-0,25", "received height -0.25", L"-0.250 m"},
        {L"-10", "received height -10", L"-10.000 m"},
        {L"-10.5", nullptr, L"-10.000 m"},
        {L"0", "received height 0", L"0.000 m"},
        {L"10", "received height 10", L"10.000 m"},
    };
    for (const auto& c : cases) {
        session.Output().ClearTranscript();
        ASSERT_TRUE(palette.type(ribbon.HeightBoxId(), c.typed));
        if (c.received) {
            EXPECT_EQ(main.NextLine(), c.received) << wstring2string(c.typed);
            EXPECT_EQ(session.Transcript(), L"") << wstring2string(c.typed);
        } else {
            EXPECT_EQ(session.Transcript(),
                      L"\nReflektorhöhe \"" + c.typed + L"\" nicht übernommen: erlaubt sind -10 bis 10 m.\n");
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
