// Doors and windows: the two commands with typed points and the measuring dialog (the host's form), the symbols
// and labels they draw, the widths and heights they measure, and their settings in the registry.

#include "cadhost/AcDb3dPolyline.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbLayerTableRecord.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcedFunctions.h"
#include "cadplugin/AcDbConnector.h"
#include "cadplugin/AcDbDrawDoor.h"
#include "cadplugin/AcDbDrawWindow.h"
#include "cadplugin/AcDbLayerCombo.h"
#include "cadplugin/AcDbUcs.h"
#include "cadplugin/KaArchToolRegistry.h"
#include "cadplugin/KaComboBox.h"
#include "cadplugin/KaHostInput.h"
#include "platform/Registry.h"
#include "tests/cadplugin/PluginFixture.h"
#include "tests/cadplugin/TestLayer.h"
#include "tests/support/FakeKaVemoProcess.h"
#include "tests/support/ScopedProcessLocale.h"
#include "tests/vemotools/RecordingSpawner.h"
#include "vemotools/ipc/KaIpcMessageId.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace opening_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Segment = std::pair<AcGePoint3d, AcGePoint3d>;

constexpr double kPi = std::numbers::pi;

class OpeningTest : public PluginTest {
protected:
    OpeningTest()
    {
        StartPlugin();
        Controller().Endpoint().SetSpawner(std::make_unique<ipctest::RecordingSpawner>(m_started));
    }

    // A main program that answers station requests with this station (world coordinates).
    void SetStation(double x, double y, double z)
    {
        m_main.emplace(std::vector<std::string>{"--station", std::to_string(x) + "," + std::to_string(y) + "," +
                                                                std::to_string(z) + ",1.6"});
        ASSERT_TRUE(m_main->WaitUntilListening());
        Controller().Reconnect();
    }
    void AddWall(const AcGePoint3d& a, const AcGePoint3d& b)
    {
        AcDbConnector connector;
        ASSERT_TRUE(connector.Append(new AcDbLine(a, b)));
    }
    // The lines of model space, each with its ends in the order of the smaller point first.
    std::vector<Segment> Lines() const
    {
        std::vector<Segment> lines;
        for (const AcDbLine* line : Entities<AcDbLine>()) {
            Segment ends{line->startPoint(), line->endPoint()};
            if (std::make_pair(ends.second.x, ends.second.y) < std::make_pair(ends.first.x, ends.first.y))
                std::swap(ends.first, ends.second);
            lines.push_back(ends);
        }
        return lines;
    }
    static std::optional<std::string> Setting(const char* name)
    {
        return kaplat::Registry::GetText(KaArchToolRegistry::kKey, name);
    }

private:
    std::vector<std::string> m_started;
    std::optional<testsupport::FakeKaVemoProcess> m_main;
};

::testing::AssertionResult HasOpeningLine(const std::vector<Segment>& lines, AcGePoint3d a, AcGePoint3d b)
{
    if (std::make_pair(b.x, b.y) < std::make_pair(a.x, a.y))
        std::swap(a, b);
    for (const Segment& line : lines)
        if (line.first.isEqualTo(a) && line.second.isEqualTo(b))
            return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "no line (" << a.x << "," << a.y << ")-(" << b.x << "," << b.y
                                                 << ") among";
    for (const Segment& line : lines)
        failure << " (" << line.first.x << "," << line.first.y << ")-(" << line.second.x << "," << line.second.y
                << ")";
    return failure;
}

TEST_F(OpeningTest, DoorInTheMiddleOfAWallHingedLeftOrRight)
{
    // Each case on a wall of its own, 10 m apart, the station in front of both.
    const struct {
        const wchar_t* left;
        double y; // of the wall
        AcGePoint3d leafStart, leafEnd, centre;
        double startAngle, endAngle;
    } cases[] = {
        {L"left=1", 0, {1.5, 0, 0}, {1.5, -1, 0}, {1.5, 0, 0}, 3 * kPi / 2, 0},
        {L"left=0", 10, {2.5, 9, 0}, {2.5, 10, 0}, {2.5, 10, 0}, kPi, 3 * kPi / 2},
    };
    SetStation(2, -3, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left);
        const auto onWall = [&c](const AcGePoint3d& p) { return p.y > c.y - 1.5 && p.y < c.y + 1.5; };
        AddWall({0, c.y, 0}, {4, c.y, 0});
        const std::wstring point = L"2," + std::to_wstring(c.y + 0.5);
        session.Execute({L"KavTüre", L"'FORM", L"door", L"mode=1", c.left, L"", point, L"^C"});

        EXPECT_THAT(session.Transcript(), HasSubstr(L"\nTüre messen [Breite/Unten/Oben]"));
        std::vector<Segment> lines;
        for (const Segment& line : Lines())
            if (onWall(line.first))
                lines.push_back(line);
        // The wall cut with a 1 m gap centred on the foot, the leaf on the station's side.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_TRUE(HasOpeningLine(lines, {0, c.y, 0}, {1.5, c.y, 0}));
        EXPECT_TRUE(HasOpeningLine(lines, {2.5, c.y, 0}, {4, c.y, 0}));
        EXPECT_TRUE(HasOpeningLine(lines, c.leafStart, c.leafEnd));
        std::vector<const AcDbArc*> arcs;
        for (const AcDbArc* arc : Entities<AcDbArc>())
            if (onWall(arc->center()))
                arcs.push_back(arc);
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_TRUE(arcs[0]->center().isEqualTo(c.centre));
        EXPECT_DOUBLE_EQ(arcs[0]->radius(), 1.0);
        EXPECT_NEAR(arcs[0]->startAngle(), c.startAngle, 1e-12);
        EXPECT_NEAR(arcs[0]->endAngle(), c.endAngle, 1e-12);
        std::vector<const AcDbMText*> labels;
        for (const AcDbMText* text : Entities<AcDbMText>())
            if (onWall(text->location()))
                labels.push_back(text);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(std::wstring(labels[0]->contents()), L"B 1.00\\PH 2.00");
        EXPECT_TRUE(labels[0]->location().isEqualTo({1.625, c.y + 1, 0}));
        EXPECT_EQ(Setting("DoorLeft"), std::optional<std::string>(c.left[5] == L'1' ? "1" : "0"));
        EXPECT_EQ(session.FindForm(L"door"), nullptr);
    }
}

TEST_F(OpeningTest, WindowBetweenTwoMeasuredJambs)
{
    SetStation(2, -3, 0);
    AddWall({0, 0, 0}, {4, 0, 0});
    AddWall({4, 0, 0}, {4, 3, 0});
    // Two points on different walls are both dropped; then the first point draws nothing, the second cuts.
    session.Execute({L"KavFenster", L"'FORM", L"window", L"mode=3", L"", L"1,0.1", L"4.1,1", L"1.2,0.1", L"^C"});
    EXPECT_THAT(session.Transcript(), HasSubstr(L"Fehler: Auf 2 verschiedene Wände gemessen!\n"));
    EXPECT_EQ(Entities<AcDbLine>().size(), 2u);
    EXPECT_TRUE(Entities<AcDb3dPolyline>().empty());

    session.Execute({L"KavFenster", L"1.2,0.1", L"2.4,-0.1", L"^C"});
    const std::vector<Segment> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(HasOpeningLine(lines, {0, 0, 0}, {1.2, 0, 0}));
    EXPECT_TRUE(HasOpeningLine(lines, {2.4, 0, 0}, {4, 0, 0}));
    const std::vector<const AcDb3dPolyline*> outlines = Entities<AcDb3dPolyline>();
    ASSERT_EQ(outlines.size(), 2u);
    const std::vector<std::vector<AcGePoint3d>> expected = {
        {{1.2, 0, 0}, {1.2, 0.1, 0}, {1.3, 0.1, 0}, {1.3, 0.2, 0}},
        {{2.4, 0, 0}, {2.4, 0.1, 0}, {2.3, 0.1, 0}, {2.3, 0.2, 0}},
    };
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(outlines[i]->numVerts(), 4);
        EXPECT_EQ(outlines[i]->polyType(), AcDb::k3dSimplePoly);
        EXPECT_FALSE(outlines[i]->isClosed());
        for (int v = 0; v < 4; ++v)
            EXPECT_TRUE(outlines[i]->vertexAt(v).isEqualTo(expected[i][static_cast<std::size_t>(v)])) << i << v;
    }
    const std::vector<const AcDbMText*> labels = Entities<AcDbMText>();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(std::wstring(labels[0]->contents()), L"B 1.20\\PH 1.00\\PBr 1.00");
    EXPECT_TRUE(labels[0]->location().isEqualTo({1.35, -0.12, 0}));
    // The measured width is kept.
    EXPECT_EQ(Setting("WindowWidth"), std::optional<std::string>("1.2"));
}

// The door's and window's labels read left to right, or bottom to top, whichever way the opening runs. A label
// that the opening's direction would turn upside down (or make read top to bottom) is turned by half a turn in
// its place: its box stays where it was, anchored at the opposite corner.
TEST_F(OpeningTest, LabelsReadUprightWhicheverWayTheOpeningRuns)
{
    const double s = std::sqrt(0.5);
    const struct {
        const char* name;
        AcGePoint3d wallEnd; // the wall runs from the origin
        AcGePoint3d station;
        AcGePoint3d measured; // the opening's counter-clockwise jamb
        AcGeVector3d along;   // the opening's direction from that jamb
    } cases[] = {
        {"+X", {6, 0, 0}, {3, -3, 0}, {1, 0.1, 0}, {1, 0, 0}},
        {"-X", {6, 0, 0}, {3, 3, 0}, {5, 0.1, 0}, {-1, 0, 0}},
        {"+Y", {0, 6, 0}, {3, 3, 0}, {0.1, 1, 0}, {0, 1, 0}},
        {"-Y", {0, 6, 0}, {-3, 3, 0}, {0.1, 5, 0}, {0, -1, 0}},
        {"skew", {4, 4, 0}, {3, 1, 0}, {1, 1.2, 0}, {s, s, 0}},
        {"skew back", {4, 4, 0}, {1, 3, 0}, {3, 2.8, 0}, {-s, -s, 0}},
    };
    for (const auto& c : cases) {
        SetStation(c.station.x, c.station.y, c.station.z);
        const AcGeVector3d wall = (c.wallEnd - AcGePoint3d::kOrigin).normal();
        const AcGePoint3d jamb = AcGePoint3d::kOrigin + wall * (c.measured - AcGePoint3d::kOrigin).dotProduct(wall);
        const AcGeVector3d side(-c.along.y, c.along.x, 0); // local y of the symbol
        const bool turned = c.along.x < -kUprightAcrossTolerance ||
                             (std::fabs(c.along.x) <= kUprightAcrossTolerance && c.along.y < 0);
        const struct {
            const wchar_t* command;
            AcGePoint3d location; // of the label, as the symbol's rule places it (width 1)
        } openings[] = {
            {L"KavTüre", jamb + c.along * 0.125 + side},
            {L"KavFenster", jamb + c.along * 0.125 - side * 0.1},
        };
        for (const auto& opening : openings) {
            SCOPED_TRACE(testing::Message() << c.name << " " << wstring2string(opening.command));
            session.SetDatabase(std::make_unique<AcDbDatabase>());
            AddWall(AcGePoint3d::kOrigin, c.wallEnd);
            const std::wstring point = std::to_wstring(c.measured.x) + L"," + std::to_wstring(c.measured.y);
            session.Execute({opening.command, point, L"^C"});
            const std::vector<const AcDbMText*> labels = Entities<AcDbMText>();
            ASSERT_EQ(labels.size(), 1u) << wstring2string(session.Transcript());
            EXPECT_TRUE(labels[0]->location().isEqualTo(opening.location));
            EXPECT_TRUE(labels[0]->direction().isEqualTo(turned ? -c.along : c.along));
            EXPECT_EQ(labels[0]->attachment(), turned ? AcDbMText::kBottomRight : AcDbMText::kTopLeft);
        }
    }
}

// Walls drawn from measured points are seldom level: their ends differ by the measuring noise, or by the heights
// the walls were measured at. The door's leaf still stands on the station's side, and the labels lie in the plane
// of the drawing's UCS (normal exactly its z axis), along the opening, reading left to right or bottom to top
// there, never mirrored.
TEST_F(OpeningTest, OnAWallOutOfLevelTheSymbolKeepsItsSideAndTheLabelLiesInTheUcs)
{
    const struct {
        const char* name;
        AcGePoint3d wallStart, wallEnd, station, measured;
        bool backwards;   // the opening runs from the wall's end towards its start
        AcGeVector3d ucsX; // of a UCS turned about the world's z axis
    } cases[] = {
        {"noise, +X", {0, 0, 1.3}, {6, 0, 1.30003}, {3, -3, 1.3}, {1, 0.1, 1.3}, false, {1, 0, 0}},
        {"noise, -X", {0, 0, 1.3}, {6, 0, 1.30003}, {3, 3, 1.3}, {5, 0.1, 1.3}, true, {1, 0, 0}},
        {"sloped, -X", {0, 0, 0.6}, {6, 0, 1.5}, {3, 3, 1}, {5, 0.1, 1.35}, true, {1, 0, 0}},
        {"sloped, +Y", {0, 0, 0.6}, {0, 6, 1.5}, {3, 3, 1}, {0.1, 1, 0.75}, false, {1, 0, 0}},
        {"noise, -X, UCS turned", {0, 0, 1.3}, {6, 0, 1.29996}, {3, 3, 1.3}, {5, 0.1, 1.3}, true, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SetStation(c.station.x, c.station.y, c.station.z);
        const AcGeVector3d wall = (c.wallEnd - c.wallStart).normal();
        const AcGeVector3d u = c.backwards ? -wall : wall; // along the opening
        const AcGePoint3d jamb = c.wallStart + wall * (c.measured - c.wallStart).dotProduct(wall);
        const AcGeVector3d side = AcGeVector3d::kZAxis.crossProduct(u).normal(); // local y of the symbol
        const AcGeVector3d ucsY = AcGeVector3d::kZAxis.crossProduct(c.ucsX);
        // Upright in the UCS: along the opening's direction in the UCS plane, or the other way round.
        const double across = u.dotProduct(c.ucsX);
        const bool turned = across < -kUprightAcrossTolerance ||
                             (std::fabs(across) <= kUprightAcrossTolerance && u.dotProduct(ucsY) < 0);
        AcGeVector3d reading = c.ucsX * across + ucsY * u.dotProduct(ucsY);
        reading = (turned ? -reading : reading).normal();
        const struct {
            const wchar_t* command;
            AcGePoint3d location; // of the label, as the symbol's rule places it (width 1)
        } openings[] = {
            {L"KavTüre", jamb + u * 0.125 + side},
            {L"KavFenster", jamb + u * 0.125 - side * 0.1},
        };
        for (const auto& opening : openings) {
            SCOPED_TRACE(testing::Message() << c.name << " " << wstring2string(opening.command));
            session.SetDatabase(std::make_unique<AcDbDatabase>());
            AcGeMatrix3d ucs;
            ucs.setCoordSystem(AcGePoint3d::kOrigin, c.ucsX, ucsY, AcGeVector3d::kZAxis);
            ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
            AddWall(c.wallStart, c.wallEnd);
            AcGePoint3d typed = c.measured;
            KaWcsToUcs(typed);
            const std::wstring point =
                std::to_wstring(typed.x) + L"," + std::to_wstring(typed.y) + L"," + std::to_wstring(typed.z);
            session.Execute({opening.command, point, L"^C"});
            const std::vector<const AcDbMText*> labels = Entities<AcDbMText>();
            ASSERT_EQ(labels.size(), 1u) << wstring2string(session.Transcript());
            const AcDbMText& label = *labels[0];
            EXPECT_EQ(label.normal().x, 0.0);
            EXPECT_EQ(label.normal().y, 0.0);
            EXPECT_EQ(label.normal().z, 1.0);
            EXPECT_TRUE(label.direction().isEqualTo(reading, AcGeTol(1e-12, 1e-12)))
                << label.direction().x << " " << label.direction().y << " " << label.direction().z;
            EXPECT_EQ(label.attachment(), turned ? AcDbMText::kBottomRight : AcDbMText::kTopLeft);
            EXPECT_TRUE(label.location().isEqualTo(opening.location, AcGeTol(1e-9, 1e-9)));
            if (opening.command == std::wstring(L"KavTüre")) {
                // The leaf from the jamb towards the station, the swing turning up (not mirrored).
                std::vector<const AcDbLine*> leaves;
                for (const AcDbLine* line : Entities<AcDbLine>())
                    if (line->startPoint().isEqualTo(jamb, AcGeTol(1e-9, 1e-9)))
                        leaves.push_back(line);
                ASSERT_EQ(leaves.size(), 1u);
                EXPECT_TRUE(leaves[0]->endPoint().isEqualTo(jamb - side, AcGeTol(1e-9, 1e-9)));
                EXPECT_GT((leaves[0]->endPoint() - jamb).dotProduct(c.station - jamb), 0);
                ASSERT_EQ(Entities<AcDbArc>().size(), 1u);
                EXPECT_TRUE(Entities<AcDbArc>()[0]->normal().isEqualTo(u.crossProduct(side), AcGeTol(1e-9, 1e-9)));
            }
        }
    }
}

// The room of 4 x 5 m measured with KavRaum, clockwise and anticlockwise, its walls with the few tenths of a
// millimetre of measured points (the walls x = ±2 lean by 1e-4), then a door and a window 0.7 m apart in every
// wall: every label reads left to right on the walls y = ±2.5 and bottom to top on the walls x = ±2, none lies on
// the area text, which stands centred in the room, in the plan.
TEST_F(OpeningTest, TheRoomsLabelsReadUprightOnEveryWallMeasuredEitherWay)
{
    SetStation(0, 0, 0);
    // Two points of each wall, clockwise from the north wall on; anticlockwise is the reverse order.
    const std::vector<std::wstring> clockwise = {L"-1,2.5002",   L"1,2.4999",   L"2.0001,1",    L"2.0003,-1",
                                                 L"1,-2.5001",   L"-1,-2.4998", L"-2.0001,-1", L"-2.0003,1"};
    // Each opening's counter-clockwise jamb (seen from the station): the door, then the window 0.7 m on.
    const std::vector<std::wstring> doors = {L"-1.5,2.5", L"2.00015,1.5", L"1.5,-2.5", L"-2.00005,-1.5"};
    const std::vector<std::wstring> windows = {L"0.2,2.5", L"2.00022,-0.2", L"-0.2,-2.5", L"-2.00018,0.2"};
    for (const bool anticlockwise : {false, true}) {
        SCOPED_TRACE(anticlockwise ? "anticlockwise" : "clockwise");
        session.SetDatabase(std::make_unique<AcDbDatabase>());
        session.Output().ClearTranscript();
        std::vector<std::wstring> room{L"KavRaum"};
        for (std::size_t i = 0; i < clockwise.size(); ++i)
            room.push_back(clockwise[anticlockwise ? clockwise.size() - 1 - i : i]);
        room.insert(room.end(), {L"", L""});
        session.Execute(room);
        std::vector<std::wstring> door{L"KavTüre"};
        door.insert(door.end(), doors.begin(), doors.end());
        door.push_back(L"^C");
        session.Execute(door);
        std::vector<std::wstring> window{L"KavFenster"};
        window.insert(window.end(), windows.begin(), windows.end());
        window.push_back(L"^C");
        session.Execute(window);
        EXPECT_THAT(session.Transcript(), Not(HasSubstr(L"Fehler")));
        // A window whose opening would reach into the north wall's door is told so, and not drawn.
        session.Execute({L"KavFenster", L"-1.9,2.5", L"^C"});
        EXPECT_THAT(session.Transcript(), HasSubstr(L"Fehler: Die Öffnung passt nicht auf die Wand"));
        EXPECT_THAT(session.Transcript(), Not(HasSubstr(L"Kann keine Wand finden")));

        const std::vector<const AcDbText*> areas = Entities<AcDbText>();
        ASSERT_EQ(areas.size(), 1u);
        const AcDbText& area = *areas[0];
        EXPECT_EQ(std::wstring(area.textString()), L"20.00");
        EXPECT_EQ(area.horizontalMode(), AcDb::kTextCenter);
        EXPECT_EQ(area.verticalMode(), AcDb::kTextVertMid);
        EXPECT_TRUE(area.alignmentPoint().isEqualTo({0, 0, 0}, AcGeTol(1e-3, 1e-3)))
            << area.alignmentPoint().x << " " << area.alignmentPoint().y;
        EXPECT_EQ(area.normal().x, 0.0);
        EXPECT_EQ(area.normal().y, 0.0);
        EXPECT_EQ(area.normal().z, 1.0);

        const std::vector<const AcDbMText*> labels = Entities<AcDbMText>();
        ASSERT_EQ(labels.size(), 8u);
        for (const AcDbMText* label : labels) {
            const AcGePoint3d at = label->location();
            SCOPED_TRACE(testing::Message() << "label at " << at.x << "," << at.y);
            // On the walls y = ±2.5 left to right, on the walls x = ±2 bottom to top.
            const bool sideWall = std::fabs(at.x) / 2 > std::fabs(at.y) / 2.5;
            const AcGeVector3d reading = sideWall ? AcGeVector3d::kYAxis : AcGeVector3d::kXAxis;
            EXPECT_TRUE(label->direction().isEqualTo(reading, AcGeTol(1e-3, 1e-3)))
                << label->direction().x << " " << label->direction().y;
            EXPECT_GT(at.distanceTo(area.alignmentPoint()), 1.5);
        }
    }
}

TEST_F(OpeningTest, WidthAndHeightsMeasuredByKeyword)
{
    SetStation(2, -3, 0);
    AddWall({0, 0, 0}, {6, 0, 0});
    AddWall({6, 0, 0}, {6, 4, 0});
    // Two points on different walls keep the width and ask again.
    session.Execute({L"KavTüre", L"Breite", L"1,0.1", L"6.1,1", L"Abbrechen", L"^C"});
    EXPECT_EQ(Setting("DoorWidth"), std::optional<std::string>("1"));
    EXPECT_TRUE(Entities<AcDbArc>().empty());
    session.Execute({L"KavTüre",
                     // Two points on one wall give the width.
                     L"Breite", L"1,0.1", L"1.8,-0.1",
                     // Heights from the points' z.
                     L"_bottom", L"3,3,0.05", L"Oben", L"3,3,2.1",
                     // A width request left by its keyword.
                     L"_width", L"Abbrechen", L"2,0.2", L"^C"});
    const std::wstring& transcript = session.Transcript();
    EXPECT_THAT(transcript, HasSubstr(L"\nBreite messen\nMessung:  [Abbrechen]"));
    EXPECT_THAT(transcript, HasSubstr(L"\nSchwellenhöhe messen [Abbrechen]"));
    EXPECT_THAT(transcript, HasSubstr(L"\nTürhöhe messen [Abbrechen]"));
    EXPECT_EQ(Setting("DoorWidth"), std::optional<std::string>("0.8"));
    EXPECT_EQ(Setting("DoorBottom"), std::optional<std::string>("0.05"));
    EXPECT_EQ(Setting("DoorTop"), std::optional<std::string>("2.1"));
    const std::vector<const AcDbMText*> labels = Entities<AcDbMText>();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(std::wstring(labels[0]->contents()), L"B 0.80\\PH 2.05");
    EXPECT_TRUE(HasOpeningLine(Lines(), {2, 0, 0}, {2, -0.8, 0}));
}

TEST_F(OpeningTest, NoWallOrNoRoomInTheWallLeavesTheDrawingAsItIs)
{
    SetStation(2, -3, 0);
    AddWall({0, 0, 0}, {4, 0, 0});
    AddWall({10, 0, 0}, {10.5, 0, 0});
    session.Execute({L"KavTüre", L"-2,0.1", L"10.2,0.1", L"3.5,0.1", L"^C"});
    // Beside every wall; on a wall shorter than the door, and reaching past the wall's end: a wall is found, the
    // door does not fit on it.
    const std::wstring& transcript = session.Transcript();
    const auto count = [&](const std::wstring& message) {
        std::size_t messages = 0;
        for (std::size_t at = transcript.find(message); at != std::wstring::npos; at = transcript.find(message, at + 1))
            ++messages;
        return messages;
    };
    EXPECT_EQ(count(L"Fehler: Kann keine Wand finden!"), 1u);
    EXPECT_EQ(count(L"Fehler: Die Öffnung passt nicht auf die Wand: sie reicht über deren Ende (eine Ecke oder eine "
                    L"andere Öffnung) hinaus!"),
              2u);
    const std::vector<Segment> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(HasOpeningLine(lines, {0, 0, 0}, {4, 0, 0}));
    EXPECT_TRUE(HasOpeningLine(lines, {10, 0, 0}, {10.5, 0, 0}));
    EXPECT_TRUE(Entities<AcDbArc>().empty());
    EXPECT_TRUE(Entities<AcDbMText>().empty());
}

TEST_F(OpeningTest, LabelSwitchedOffAndANewLayerTypedIntoTheDialog)
{
    SetStation(2, -3, 0);
    AddWall({0, 0, 0}, {4, 0, 0});
    session.Execute({L"KavTüre", L"'FORM", L"door", L"label=0", L"layer=Türen", L"", L"1,0.1", L"^C"});
    EXPECT_THAT(session.Transcript(), HasSubstr(L"KASOPLANUM: Create Layer: Türen\n"));
    EXPECT_TRUE(Entities<AcDbMText>().empty());
    ASSERT_EQ(Entities<AcDbArc>().size(), 1u);
    const AcDbArc* swing = Entities<AcDbArc>()[0];
    EXPECT_EQ(swing->layerName(), L"Türen");
    const auto* layer = AcDbLayerTableRecord::cast(session.Database()->peekObject(swing->layerId()));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->color().colorIndex(), 7);
    EXPECT_EQ(kaplat::Registry::GetText(KaArchToolRegistry::kDoorLabelKey, KaArchToolRegistry::kOnValue),
              std::optional<std::string>("0"));

    // The choice is kept for the next run: still no label; the dialog's "end" ends the command.
    session.Execute({L"KavTüre", L"2.5,0.1", L"'FORM", L"door", L"end"});
    EXPECT_TRUE(Entities<AcDbMText>().empty());
    EXPECT_EQ(Entities<AcDbArc>().size(), 2u);
    EXPECT_EQ(session.FindForm(L"door"), nullptr);
    EXPECT_THAT(session.Transcript(), Not(HasSubstr(L"Input ended")));
}

TEST_F(OpeningTest, DialogActionsTypeTheMeasuringSteps)
{
    SetStation(2, -3, 0);
    AddWall({0, 0, 0}, {6, 0, 0});
    // "width" at the main request opens the width request; "measure" leaves it again.
    session.Execute({L"KavFenster", L"'FORM", L"window", L"width", L"'FORM", L"window", L"measure", L"'FORM",
                     L"window", L"top", L"0,0,2.4", L"^C"});
    const std::wstring& transcript = session.Transcript();
    EXPECT_THAT(transcript, HasSubstr(L"\nBreite messen\nMessung:  [Abbrechen]"));
    EXPECT_THAT(transcript, HasSubstr(L"\nFensterhöhe messen [Abbrechen]"));
    EXPECT_EQ(Setting("WindowTop"), std::optional<std::string>("2.4"));
    EXPECT_EQ(Setting("WindowWidth"), std::optional<std::string>("1"));
}

TEST_F(OpeningTest, SettingsReadBackWhateverTheLocaleAndUnreadableOnesAreMissing)
{
    {
        const ScopedProcessLocale german("de_DE.UTF-8");
        ASSERT_TRUE(german.IsActive());
        AcDbDrawDoor door;
        door.width = 0.85;
        door.hingedLeft = 0;
        ASSERT_TRUE(door.SaveSettings());
    }
    EXPECT_EQ(Setting("DoorWidth"), std::optional<std::string>("0.85"));
    ASSERT_TRUE(kaplat::Registry::SetText(KaArchToolRegistry::kKey, "DoorTop", "2,1"));
    ASSERT_TRUE(kaplat::Registry::SetText(KaArchToolRegistry::kKey, "WindowA", "x"));
    ASSERT_TRUE(kaplat::Registry::SetText(KaArchToolRegistry::kKey, "WindowWidth", "0"));
    ASSERT_TRUE(kaplat::Registry::SetText(KaArchToolRegistry::kKey, "WindowC", "0.25"));
    AcDbDrawDoor door;
    door.ReadSettings();
    EXPECT_DOUBLE_EQ(door.width, 0.85);
    EXPECT_DOUBLE_EQ(door.top, 2.0);
    EXPECT_EQ(door.hingedLeft, 0);
    AcDbDrawWindow window;
    window.ReadSettings();
    EXPECT_DOUBLE_EQ(window.a, 0.1);
    EXPECT_DOUBLE_EQ(window.width, 1.0);
    EXPECT_DOUBLE_EQ(window.c, 0.25);
    EXPECT_TRUE(window.label.IsOn());
}

TEST_F(OpeningTest, LayerComboListsTheNamedLayersAndSelectsTheCurrentOne)
{
    AddTestLayer(session.Database(), L"Wände", false, false, false);
    KaComboBox combo;
    AcDbFillLayerCombo(&combo);
    ASSERT_EQ(combo.Entries().size(), 2u); // "0" and the new one
    EXPECT_EQ(combo.Entries()[1].text, L"Wände");
    EXPECT_EQ(combo.GetWindowText(), L"0");
    EXPECT_EQ(AcDbLayerFromCombo(&combo), session.Database()->clayer());
    combo.SetWindowText(L"Wände");
    EXPECT_EQ(static_cast<std::uint64_t>(AcDbLayerFromCombo(&combo).asOldId()), combo.Entries()[1].data);
    AcDbFillLayerCombo(nullptr);
    EXPECT_TRUE(AcDbLayerFromCombo(nullptr).isNull());
}

} // namespace
} // namespace opening_test
