// Doors and windows measured by the main program into walls drawn in kavcad, for openings running in every
// direction: the saved drawing, as a real DXF reader sees it, has the wall cut and the symbols in their places,
// with labels that read left to right or bottom to top.

#include "tests/cadplugin/AuditedDrawing.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeKaVemoProcess.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TempRegistry.h"
#include "tests/vemotools/IpcTestRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::ChildProcess;
using testsupport::FakeKaVemoProcess;

struct Xy {
    double x = 0;
    double y = 0;
};

// An entity as dxf_entities.py prints it: its kind, its numbers and its text (of a label).
struct Entity {
    std::string kind;
    std::vector<double> numbers;
    std::string text;
};

Entity Parse(const std::string& line)
{
    std::istringstream in(line);
    Entity entity;
    in >> entity.kind;
    if (entity.kind == "ARC" || entity.kind == "POLYLINE") {
        std::string layer;
        in >> layer;
    }
    if (entity.kind == "POLYLINE") {
        int count = 0;
        in >> count;
    }
    const int numbers = entity.kind == "MTEXT" ? 7 : 1000;
    double number = 0;
    for (int i = 0; i < numbers && in >> number; ++i)
        entity.numbers.push_back(number);
    if (entity.kind == "MTEXT") {
        in >> std::ws;
        std::getline(in, entity.text);
    }
    return entity;
}

bool Near(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 1e-6)
            return false;
    return true;
}

// The expected entity is among the drawing's (a line in either direction).
::testing::AssertionResult Contains(const std::vector<Entity>& drawing, const Entity& expected)
{
    std::vector<double> reversed = expected.numbers;
    if (expected.kind == "LINE" && reversed.size() == 6)
        reversed = {reversed[3], reversed[4], reversed[5], reversed[0], reversed[1], reversed[2]};
    for (const Entity& entity : drawing)
        if (entity.kind == expected.kind && entity.text == expected.text &&
            (Near(entity.numbers, expected.numbers) || Near(entity.numbers, reversed)))
            return ::testing::AssertionSuccess();
    std::ostringstream numbers;
    for (double n : expected.numbers)
        numbers << " " << n;
    return ::testing::AssertionFailure() << "missing " << expected.kind << numbers.str() << " " << expected.text;
}

// The symbol's local system in the drawing: origin at the opening's first end, x along the opening, y = Z × x.
struct Frame {
    Xy origin;
    Xy along;
    std::vector<double> At(double lx, double ly) const
    {
        return {origin.x + lx * along.x - ly * along.y, origin.y + lx * along.y + ly * along.x, 0};
    }
};

std::vector<double> Join(std::initializer_list<std::vector<double>> parts)
{
    std::vector<double> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::string TwoDecimals(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Direction and attachment point of a label in a frame: it reads left to right or bottom to top, turned by half
// a turn (and anchored at the opposite corner) where the frame runs the other way.
std::vector<double> Upright(const Frame& frame)
{
    const bool turned = frame.along.x < -1e-9 || (std::fabs(frame.along.x) <= 1e-9 && frame.along.y < 0);
    const double sign = turned ? -1 : 1;
    return {sign * frame.along.x, sign * frame.along.y, 0, turned ? 9.0 : 1.0};
}

// The entities a door of width 1 (hinged left, heights 0 and 2) and a window (heights 1 and 2) draw.
std::vector<Entity> Symbols(const Frame& door, const Frame& window, double windowWidth)
{
    const double w = windowWidth;
    return {
        {"LINE", Join({door.At(0, 0), door.At(0, -1)}), ""},
        {"ARC", Join({door.At(0, 0), {1}, door.At(0, -1), door.At(1, 0)}), ""},
        {"MTEXT", Join({door.At(0.125, 1), Upright(door)}), "B 1.00\\PH 2.00"},
        {"POLYLINE", Join({window.At(0, 0), window.At(0, 0.1), window.At(0.1, 0.1), window.At(0.1, 0.2)}), ""},
        {"POLYLINE", Join({window.At(w, 0), window.At(w, 0.1), window.At(w - 0.1, 0.1), window.At(w - 0.1, 0.2)}),
         ""},
        {"MTEXT", Join({window.At(w / 8, -w / 10), Upright(window)}), "B " + TwoDecimals(w) + "\\PH 1.00\\PBr 1.00"},
    };
}

// The fake main program's command that sends a measured point at height 0.
std::string PointCommand(int id, Xy p)
{
    return "point " + std::to_string(id) + " " + std::to_string(p.x) + " " + std::to_string(p.y) + " 0";
}

TEST(OpeningEndToEndTest, DoorAndWindowMeasuredIntoWallsInEveryDirection)
{
    const double s = std::sqrt(0.5);
    const struct {
        const char* name;
        Xy wallStart, wallEnd, station;
        Xy door;             // measured point of the door's counter-clockwise jamb (width 1)
        Xy jamb1, jamb2;     // measured points of the window's jambs
        Frame doorFrame, windowFrame;
        double windowWidth;
        std::vector<std::pair<Xy, Xy>> pieces; // of the wall afterwards
    } cases[] = {
        {"plus_x", {0, 0}, {6, 0}, {3, -3}, {1, 0.1}, {3.5, 0.1}, {4.7, -0.1}, {{1, 0}, {1, 0}}, {{3.5, 0}, {1, 0}},
         1.2, {{{0, 0}, {1, 0}}, {{2, 0}, {3.5, 0}}, {{4.7, 0}, {6, 0}}}},
        {"minus_x", {0, 0}, {6, 0}, {3, 3}, {5, 0.1}, {2.5, 0.1}, {1.3, -0.1}, {{5, 0}, {-1, 0}}, {{2.5, 0}, {-1, 0}},
         1.2, {{{5, 0}, {6, 0}}, {{2.5, 0}, {4, 0}}, {{0, 0}, {1.3, 0}}}},
        {"plus_y", {0, 0}, {0, 6}, {3, 3}, {0.1, 1}, {0.1, 3.5}, {-0.1, 4.7}, {{0, 1}, {0, 1}}, {{0, 3.5}, {0, 1}},
         1.2, {{{0, 0}, {0, 1}}, {{0, 2}, {0, 3.5}}, {{0, 4.7}, {0, 6}}}},
        {"minus_y", {0, 0}, {0, 6}, {-3, 3}, {-0.1, 5}, {-0.1, 2.5}, {0.1, 1.3}, {{0, 5}, {0, -1}}, {{0, 2.5}, {0, -1}},
         1.2, {{{0, 5}, {0, 6}}, {{0, 2.5}, {0, 4}}, {{0, 0}, {0, 1.3}}}},
        {"skew", {0, 0}, {4, 4}, {3, 1}, {1, 1.2}, {2.6, 2.4}, {3.5, 3.3}, {{1.1, 1.1}, {s, s}}, {{2.5, 2.5}, {s, s}},
         0.9 / s, {{{0, 0}, {1.1, 1.1}}, {{1.1 + s, 1.1 + s}, {2.5, 2.5}}, {{3.4, 3.4}, {4, 4}}}},
        {"skew_back", {0, 0}, {4, 4}, {1, 3}, {1.2, 1}, {2.4, 2.6}, {3.3, 3.5}, {{1.1, 1.1}, {-s, -s}},
         {{3.4, 3.4}, {-s, -s}}, 0.9 / s,
         {{{0, 0}, {1.1 - s, 1.1 - s}}, {{1.1, 1.1}, {2.5, 2.5}}, {{3.4, 3.4}, {4, 4}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kasotest::TempRegistry registry;
        ipctest::IpcRuntime runtime;
        ScopedTempFolder folder;
        const std::string drawing = folder.Path(std::string("opening_") + c.name + ".dxf");

        FakeKaVemoProcess main(
            {"--station", std::to_string(c.station.x) + "," + std::to_string(c.station.y) + ",0,1.6"});
        ASSERT_TRUE(main.WaitUntilListening());
        ChildProcess kavcad(KAVCAD, {"-p", KAVEMO_PLUGIN_MODULE, "-o", drawing}, {true, true});
        ASSERT_TRUE(kavcad.WaitForText("Command: ")) << kavcad.Output();

        // The wall, drawn by hand.
        kavcad.Write("LINE\n" + std::to_string(c.wallStart.x) + "," + std::to_string(c.wallStart.y) + "\n" +
                     std::to_string(c.wallEnd.x) + "," + std::to_string(c.wallEnd.y) + "\n\n");
        ASSERT_TRUE(kavcad.WaitForText("Command: ")) << kavcad.Output();

        // A door at one measured point.
        kavcad.Write("KavTüre\n");
        ASSERT_TRUE(kavcad.WaitForText("Türe messen [Breite/Unten/Oben]")) << kavcad.Output();
        ASSERT_TRUE(main.Command(PointCommand(1, c.door)));
        ASSERT_TRUE(kavcad.WaitForText("Türe messen [Breite/Unten/Oben]")) << kavcad.Output();
        kavcad.Write("^C\n");
        ASSERT_TRUE(kavcad.WaitForText("Command: ")) << kavcad.Output();

        // A window between two measured jambs, chosen in its dialog.
        kavcad.Write("KavFenster\n");
        ASSERT_TRUE(kavcad.WaitForText("Fenster messen [Breite/Unten/Oben]")) << kavcad.Output();
        kavcad.Write("'FORM\nwindow\nmode=3\n\n");
        ASSERT_TRUE(kavcad.WaitForText("Fenster messen [Breite/Unten/Oben]")) << kavcad.Output();
        ASSERT_TRUE(main.Command(PointCommand(2, c.jamb1)));
        ASSERT_TRUE(kavcad.WaitForText("Fenster messen [Breite/Unten/Oben]")) << kavcad.Output();
        ASSERT_TRUE(main.Command(PointCommand(3, c.jamb2)));
        ASSERT_TRUE(kavcad.WaitForText("Fenster messen [Breite/Unten/Oben]")) << kavcad.Output();
        kavcad.Write("^C\n");
        ASSERT_TRUE(kavcad.WaitForText("Command: ")) << kavcad.Output();
        kavcad.Write("QUIT\n");
        ASSERT_EQ(kavcad.WaitForExit(), 0) << kavcad.Output();

        std::vector<Entity> entities;
        for (const std::string& line : AuditedEntities(drawing, true))
            entities.push_back(Parse(line));
        DrawPicture(drawing, std::string(TEST_OUTPUT_DIR) + "/opening_" + c.name + ".png");

        std::vector<Entity> expected = Symbols(c.doorFrame, c.windowFrame, c.windowWidth);
        for (const auto& [a, b] : c.pieces)
            expected.push_back({"LINE", {a.x, a.y, 0, b.x, b.y, 0}, ""});
        for (const Entity& entity : expected)
            EXPECT_TRUE(Contains(entities, entity));
        EXPECT_EQ(entities.size(), expected.size()) << kavcad.Output();
    }
}

} // namespace
