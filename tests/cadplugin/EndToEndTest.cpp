// Two programs: the host kavcad with the plug-in, typed at like a person types, and the main program, which
// answers the plug-in's requests and sends measured points. The drawing it saves is checked by a real DXF
// reader.

#include "tests/cadplugin/AuditedDrawing.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeKaVemoProcess.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TempRegistry.h"
#include "tests/vemotools/IpcTestRuntime.h"
#include "platform/Registry.h"
#include "vemotools/cad/DlgCadStempelBridge.h"
#include "vemotools/cad/KaCadPointStempelDatabase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using testsupport::ChildProcess;
using testsupport::FakeKaVemoProcess;

// The point numbers label the points drawn.
void LabelPointsWithTheirNumbers()
{
    KaCadPointStempelElement label;
    label.sequence.SetTokenText(L"{NR}");
    label.layer = L"Punktnummern";
    label.offsetX = 0.1;
    KaCadPointStempel stamp;
    stamp.name = L"Nummer";
    stamp.elements.push_back(label);
    KaCadPointStempelDatabase stamps;
    stamps.AddStempel(stamp);
    stamps.SetActive(true);
    ASSERT_TRUE(stamps.SaveToRegistry());
}

TEST(PluginEndToEndTest, PointsFromTheMainProgramGoIntoTheDrawing)
{
    kasotest::TempRegistry registry;
    ipctest::IpcRuntime runtime;
    ScopedTempFolder folder;
    const std::string drawing = folder.Path("aufmass.dxf");
    LabelPointsWithTheirNumbers();

    FakeKaVemoProcess main({"--point", "1,10,20,1.5,P1", "--point", "2,14,20,1.5,P2", "--point", "3,14,23,1.5,P3",
                            "--plane", "0,0,1,-1.5", "--station", "12,18,1.5,1.6"});
    ASSERT_TRUE(main.WaitUntilListening());
    ChildProcess kavcad(KAVCAD, {"-p", KAVEMO_PLUGIN_MODULE, "-o", drawing}, {true, true});
    ASSERT_TRUE(kavcad.WaitForText("Command: ")) << kavcad.Output();

    // The project's points, all of them.
    kavcad.Write("KavHoleCoo\n");
    ASSERT_TRUE(kavcad.WaitForText("KaVemo Coo Punkte übertragen: <Alle>/Selektierte ")) << kavcad.Output();
    kavcad.Write("\n");
    ASSERT_TRUE(kavcad.WaitForText("\n3\n")) << kavcad.Output();
    ASSERT_TRUE(kavcad.WaitForText("Command: "));

    // The UCS in the main program's plane, and the station.
    kavcad.Write("KavSetzeBKS\n");
    ASSERT_TRUE(kavcad.WaitForText("UCS set\n")) << kavcad.Output();
    kavcad.Write("(KavGetStation)\n");
    ASSERT_TRUE(kavcad.WaitForText("(12 18 1.5)\n")) << kavcad.Output();

    // A line between two measured points, typed into the command's prompts in the UCS.
    kavcad.Write("LINE\n");
    ASSERT_TRUE(kavcad.WaitForText("Specify first point: ")) << kavcad.Output();
    ASSERT_TRUE(main.Command("point 4 10 20 1.5"));
    ASSERT_TRUE(kavcad.WaitForText("10.000000,20.000000\nSpecify next point: ")) << kavcad.Output();
    ASSERT_TRUE(main.Command("point 5 14 23 1.5"));
    ASSERT_TRUE(kavcad.WaitForText("14.000000,23.000000\nSpecify next point: ")) << kavcad.Output();
    kavcad.Write("\n");
    ASSERT_TRUE(kavcad.WaitForText("Command: "));
    kavcad.Write("QUIT\n");
    ASSERT_EQ(kavcad.WaitForExit(), 0) << kavcad.Output();
    EXPECT_TRUE(main.WaitForLine("sent point 1"));

    // The list's points and the two measured ones (labelled when the line command ended), and the line.
    EXPECT_THAT(AuditedEntities(drawing),
                ElementsAre("LINE 10.000000 20.000000 1.500000 14.000000 23.000000 1.500000",
                            "MTEXT 10.100000 20.000000 1.500000 1", "MTEXT 10.100000 20.000000 1.500000 4",
                            "MTEXT 14.100000 20.000000 1.500000 2", "MTEXT 14.100000 23.000000 1.500000 3",
                            "MTEXT 14.100000 23.000000 1.500000 5", "POINT 10.000000 20.000000 1.500000",
                            "POINT 10.000000 20.000000 1.500000", "POINT 14.000000 20.000000 1.500000",
                            "POINT 14.000000 23.000000 1.500000", "POINT 14.000000 23.000000 1.500000"));
}

TEST(PluginEndToEndTest, RoomMeasuredByTheMainProgramGetsItsAreaPolygon)
{
    kasotest::TempRegistry registry;
    ipctest::IpcRuntime runtime;
    ScopedTempFolder folder;
    const std::string drawing = folder.Path("raum.dxf");

    FakeKaVemoProcess main({"--station", "2,2,1.3,1.6"});
    ASSERT_TRUE(main.WaitUntilListening());
    ChildProcess kavcad(KAVCAD, {"-p", KAVEMO_PLUGIN_MODULE, "-o", drawing}, {true, true});
    ASSERT_TRUE(kavcad.WaitForText("Command: ")) << kavcad.Output();

    // A room of 4 x 5 m, each wall measured at two points 1.3 m up; each point is sent once its prompt shows.
    kavcad.Write("KavRaum\n");
    const char* points[] = {"1 0 1.3", "3 0 1.3", "4 1 1.3", "4 4 1.3", "3 5 1.3", "1 5 1.3", "0 4 1.3", "0 1 1.3"};
    for (int i = 0; i < 8; ++i) {
        const std::string prompt =
            "Messen: Punkt " + std::to_string(i % 2 + 1) + " von Wand " + std::to_string(i / 2 + 1);
        ASSERT_TRUE(kavcad.WaitForText(prompt)) << kavcad.Output();
        ASSERT_TRUE(main.Command("point " + std::to_string(i + 1) + " " + points[i]));
    }
    ASSERT_TRUE(kavcad.WaitForText("Messen: Punkt 1 von Wand 5")) << kavcad.Output();
    kavcad.Write("\n");
    ASSERT_TRUE(kavcad.WaitForText("Messen: Punkt 1 von Wand 5")) << kavcad.Output();
    kavcad.Write("\n");
    ASSERT_TRUE(kavcad.WaitForText("Command: "));
    kavcad.Write("QUIT\n");
    ASSERT_EQ(kavcad.WaitForExit(), 0) << kavcad.Output();

    const std::vector<std::string> entities = AuditedEntities(drawing);
    DrawPicture(drawing, std::string(TEST_OUTPUT_DIR) + "/room.png");
    // The wall lines closed at the corners, the room polygon (closed) on the area layer and its area centred in
    // the room, in the plan (extrusion exactly (0, 0, 1)).
    EXPECT_THAT(entities, ElementsAre(
        "LINE 0.000000 5.000000 1.300000 0.000000 0.000000 1.300000",
        "LINE 4.000000 0.000000 1.300000 0.000000 0.000000 1.300000",
        "LINE 4.000000 0.000000 1.300000 4.000000 5.000000 1.300000",
        "LINE 4.000000 5.000000 1.300000 0.000000 5.000000 1.300000",
        "LWPOLYLINE 0_AREA 4 4.000000 0.000000 1.300000 4.000000 5.000000 1.300000 0.000000 5.000000 1.300000 "
        "0.000000 0.000000 1.300000 closed",
        "TEXT 2.000000 2.500000 1.300000 0_AREA 20.00 centred"));
}

TEST(PluginEndToEndTest, StampsAndPointLabelsOfMeasuredPoints)
{
    kasotest::TempRegistry registry;
    ipctest::IpcRuntime runtime;
    ScopedTempFolder folder;
    const std::string drawing = folder.Path("stempel.dxf");
    ASSERT_TRUE(kaplat::Registry::SetText(std::string(DlgCadStempelBridge::kRegistryKeyPrefix) + "1",
                                          DlgCadStempelBridge::kTokensValue, "Höhe {DZ:2}{NL}Länge {D:2}"));

    FakeKaVemoProcess main({"--station", "0,0,1.5,1.6"});
    ASSERT_TRUE(main.WaitUntilListening());
    ChildProcess kavcad(KAVCAD, {"-p", KAVEMO_PLUGIN_MODULE, "-o", drawing}, {true, true});
    ASSERT_TRUE(kavcad.WaitForText("Command: ")) << kavcad.Output();

    // Point labels switched on in the point-number dialog: number and height on the layer "0".
    kavcad.Write("KavPunktNummerEIN\n");
    ASSERT_TRUE(kavcad.WaitForText("Property=value, Enter for OK: ")) << kavcad.Output();
    kavcad.Write("active=1\ntokens=Nr {NR}{NL}Z {Z:2}\nlayer=0\n\n");
    ASSERT_TRUE(kavcad.WaitForText("Command: ")) << kavcad.Output();

    // Two stamps, each from two points the main program measured.
    kavcad.Write("KavStempel\n");
    const char* points[] = {"1 2 1 0", "2 5 5 1.25", "3 8 1 0", "4 8 4 0"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(kavcad.WaitForText(i % 2 ? "Messung 2:" : "Messung 1:")) << kavcad.Output();
        ASSERT_TRUE(main.Command(std::string("point ") + points[i]));
        ASSERT_TRUE(kavcad.WaitForText("WCS: ")) << kavcad.Output();
    }
    ASSERT_TRUE(kavcad.WaitForText("Messung 1:")) << kavcad.Output();
    kavcad.Write("\n");
    ASSERT_TRUE(kavcad.WaitForText("Command: "));
    kavcad.Write("QUIT\n");
    ASSERT_EQ(kavcad.WaitForExit(), 0) << kavcad.Output();
    EXPECT_THAT(kavcad.Output(), ::testing::HasSubstr("WCS: 5.000 5.000 1.250\n"));

    const std::vector<std::string> entities = AuditedEntities(drawing);
    DrawPicture(drawing, std::string(TEST_OUTPUT_DIR) + "/stamps.png");
    // The measured points with their labels, and a stamp half-way between the points of each pair.
    EXPECT_THAT(entities, ElementsAre(
        "MTEXT 2.000000 1.000000 0.000000 Nr 1\\PZ 0.00",
        "MTEXT 3.500000 3.000000 0.625000 H\xc3\xb6he 1.25\\PL\xc3\xa4nge 5.00",
        "MTEXT 5.000000 5.000000 1.250000 Nr 2\\PZ 1.25", "MTEXT 8.000000 1.000000 0.000000 Nr 3\\PZ 0.00",
        "MTEXT 8.000000 2.500000 0.000000 H\xc3\xb6he 0.00\\PL\xc3\xa4nge 3.00",
        "MTEXT 8.000000 4.000000 0.000000 Nr 4\\PZ 0.00", "POINT 2.000000 1.000000 0.000000",
        "POINT 5.000000 5.000000 1.250000", "POINT 8.000000 1.000000 0.000000", "POINT 8.000000 4.000000 0.000000"));
}

// The README's command, as written there: the session ends with the script, which has no QUIT, and saves the
// drawing; also while the plug-in is connected to the main program and its descriptor is watched.
TEST(PluginEndToEndTest, TheReadmeCommandEndsWithItsScriptAndSavesTheDrawing)
{
    for (const bool mainRunning : {true, false}) {
        SCOPED_TRACE(mainRunning ? "main program running" : "no main program");
        kasotest::TempRegistry registry;
        ipctest::IpcRuntime runtime;
        ScopedTempFolder folder;
        const std::string script = folder.Path("script.scr");
        const std::string drawing = folder.Path("drawing.dxf");
        std::ofstream(script) << "KavRaum\n1,0,1.3\n3,0,1.3\n4,1,1.3\n4,4,1.3\n"
                                 "3,5,1.3\n1,5,1.3\n0,4,1.3\n0,1,1.3\n\n\n";
        std::optional<FakeKaVemoProcess> main;
        if (mainRunning) {
            main.emplace();
            ASSERT_TRUE(main->WaitUntilListening());
        }

        ChildProcess kavcad(KAVCAD, {"-p", KAVEMO_PLUGIN_MODULE, "-s", script, "-o", drawing}, {false, true});
        ASSERT_EQ(kavcad.WaitForExit(), 0) << kavcad.Output();
        EXPECT_THAT(AuditedEntities(drawing),
                    ::testing::Contains("TEXT 2.000000 2.500000 1.300000 0_AREA 20.00 centred"));
    }
}

// On the terminal Ctrl-C cancels the running command, or the answer at the command prompt, as CAD programs do;
// the end of the input ends the session and saves the drawing.
TEST(PluginEndToEndTest, CtrlCCancelsTheCommandAndTheEndOfTheTerminalsInputSaves)
{
    kasotest::TempRegistry registry;
    ipctest::IpcRuntime runtime;
    ScopedTempFolder folder;
    const std::string drawing = folder.Path("drawing.dxf");
    FakeKaVemoProcess main;
    ASSERT_TRUE(main.WaitUntilListening());
    ChildProcess kavcad(KAVCAD, {"-p", KAVEMO_PLUGIN_MODULE, "-o", drawing}, {true, true});
    ASSERT_TRUE(kavcad.WaitForText("Command: ")) << kavcad.Output();
    kavcad.Write("LINE\n0,0\n4,0\n\n");
    ASSERT_TRUE(kavcad.WaitForText("Command: ")) << kavcad.Output();

    kavcad.Write("LINE\n1,1\n");
    ASSERT_TRUE(kavcad.WaitForText("Specify next point: ")) << kavcad.Output();
    ASSERT_EQ(::kill(kavcad.Pid(), SIGINT), 0);
    ASSERT_TRUE(kavcad.WaitForText("*Cancel*\nCommand: ")) << kavcad.Output();
    ASSERT_EQ(::kill(kavcad.Pid(), SIGINT), 0);
    ASSERT_TRUE(kavcad.WaitForText("*Cancel*\nCommand: ")) << kavcad.Output();

    kavcad.CloseInput();
    ASSERT_EQ(kavcad.WaitForExit(), 0) << kavcad.Output();
    EXPECT_THAT(AuditedEntities(drawing), ElementsAre("LINE 0.000000 0.000000 0.000000 4.000000 0.000000 0.000000"));
}

// SIGTERM ends the session, cancelling a running command, and the drawing is saved; so does Ctrl-C once the
// script has ended and the session only waits for the main program. The status tells the signal.
TEST(PluginEndToEndTest, SigtermOrCtrlCAfterTheInputSavesTheDrawing)
{
    enum Input { Terminal, Pipe, Script }; // a script waits for ever after its end
    const struct {
        const char* name;
        Input input;
        std::string typed; // on the terminal or into the pipe, or the script
        std::string shown; // the signal comes once this is shown (the terminal shows no answers)
        int signal;
    } cases[] = {
        {"terminal, in a command", Terminal, "LINE\n0,0\n4,0\n", "Specify next point: \nSpecify next point: ", SIGTERM},
        {"terminal, at the command prompt", Terminal, "LINE\n0,0\n4,0\n\n", "Specify next point: \nCommand: ", SIGTERM},
        {"pipe, at the command prompt", Pipe, "LINE\n0,0\n4,0\n\n", "Specify next point: \nCommand: ", SIGTERM},
        {"script ended", Script, "LINE\n0,0\n4,0\n\n", "Specify next point: \nCommand: ", SIGTERM},
        {"script ended, Ctrl-C", Script, "LINE\n0,0\n4,0\n\n", "Specify next point: \nCommand: ", SIGINT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kasotest::TempRegistry registry;
        ipctest::IpcRuntime runtime;
        ScopedTempFolder folder;
        const std::string drawing = folder.Path("drawing.dxf");
        const std::string script = folder.Path("script.scr");
        FakeKaVemoProcess main;
        ASSERT_TRUE(main.WaitUntilListening());
        std::vector<std::string> arguments{"-p", KAVEMO_PLUGIN_MODULE, "-o", drawing};
        if (c.input == Script) {
            std::ofstream(script) << c.typed;
            arguments.insert(arguments.end(), {"-s", script, "--wait-ms", "-1"});
        }
        ChildProcess kavcad(KAVCAD, arguments, {c.input == Terminal, true});
        if (c.input != Script) {
            ASSERT_TRUE(kavcad.WaitForText("Command: ")) << kavcad.Output();
            kavcad.Write(c.typed);
        }
        ASSERT_TRUE(kavcad.WaitForText(c.shown)) << kavcad.Output();
        ASSERT_EQ(::kill(kavcad.Pid(), c.signal), 0);
        ASSERT_EQ(kavcad.WaitForExit(), 128 + c.signal) << kavcad.Output();
        EXPECT_THAT(AuditedEntities(drawing),
                    ElementsAre("LINE 0.000000 0.000000 0.000000 4.000000 0.000000 0.000000"));
    }
}

} // namespace
