// Walls: the wall of a measured point, openings cut into it by one or two points, and the placement of the
// opening's symbol for walls in every direction.

#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbLayerTableRecord.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbOpen.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/Session.h"
#include "cadplugin/AcDbConnector.h"
#include "cadplugin/AcDbLineAsWall.h"
#include "tests/cadplugin/TestLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// Cuts openings into single lines that stand for walls and checks the geometry left behind. A
// point is projected onto the nearest usable line, the station from which it was measured settles
// the direction in which the wall runs, and the opening's two ends follow from that direction. The
// original line keeps the first part and a new line takes the rest, so the tests rely on model
// space order. The placement of the symbol is read from the same wall object after a successful
// cut.
class WallTest : public ::testing::Test {
protected:
    // The return value rules out ASSERT here, so a failed append is reported and the id is still
    // returned.
    AcDbObjectId AddLine(const AcGePoint3d& a, const AcGePoint3d& b, const wchar_t* layer = nullptr)
    {
        AcDbConnector connector;
        auto* line = new AcDbLine(a, b);
        if (layer)
            line->setLayer(layer);
        AcDbObjectId id;
        EXPECT_TRUE(connector.Append(line, id));
        return id;
    }
    // The states are passed in the order off, frozen, locked; swapping two of them would compile
    // without a warning.
    void AddLayer(const wchar_t* name, bool off, bool frozen, bool locked)
    {
        AddTestLayer(session.Database(), name, off, frozen, locked);
    }
    // Erased lines are left out, and the rest keep model space order: a line that was changed
    // stays in its place and an appended one comes last.
    std::vector<std::pair<AcGePoint3d, AcGePoint3d>> Lines() const
    {
        std::vector<std::pair<AcGePoint3d, AcGePoint3d>> lines;
        AcDbDatabase* db = session.Database();
        for (AcDbObjectId id : AcDbBlockTableRecord::cast(db->peekObject(db->modelSpaceId()))->entityIds()) {
            const AcDbLine* line = AcDbLine::cast(db->peekObject(id));
            if (line && !line->isErased())
                lines.push_back({line->startPoint(), line->endPoint()});
        }
        return lines;
    }

    cadhost::Session session;
};

::testing::AssertionResult IsLine(const std::pair<AcGePoint3d, AcGePoint3d>& line, const AcGePoint3d& a,
                                  const AcGePoint3d& b)
{
    // Start and end are compared in order, since the direction of a wall after a cut is part of
    // the result.
    if (line.first.isEqualTo(a) && line.second.isEqualTo(b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "line (" << line.first.x << "," << line.first.y << ")-("
                                         << line.second.x << "," << line.second.y << ")";
}

TEST(KaCcwTest, TurnsAndCollinearCases)
{
    // A left turn gives 1 and a right turn -1. For points on one line the position of p2 decides:
    // behind p0 gives -1, beyond p1 gives 1, between them 0. The last case has three different
    // heights and still gives 1, because z plays no part.
    const struct {
        AcGePoint3d p0, p1, p2;
        int expected;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, 1},  {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, -1},
        {{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, -1}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 1},
        {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, 0},  {{0, 0, 5}, {1, 0, 0}, {1, 1, 9}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KaCcw(c.p0, c.p1, c.p2), c.expected) << c.p1.x << "," << c.p1.y << " " << c.p2.x << "," << c.p2.y;
    // The height difference of 10 is ignored: √(9 + 16) = 5.
    EXPECT_DOUBLE_EQ(AcDbPlanarDistance({0, 0, 0}, {3, 4, 10}), 5.0);
}

TEST_F(WallTest, NearestWallHasTheFootOnItsLine)
{
    AddLayer(L"Aus", true, false, false);
    AddLayer(L"Gefroren", false, true, false);
    AddLayer(L"Gesperrt", false, false, true);
    // At y = 0.1 these three lines are 0.4 from the point (2,0.5), nearer than the expected wall
    // at 0.5. They would win if their layers were not excluded.
    AddLine({0, 0.1, 0}, {4, 0.1, 0}, L"Aus");
    AddLine({0, 0.1, 0}, {4, 0.1, 0}, L"Gefroren");
    AddLine({0, 0.1, 0}, {4, 0.1, 0}, L"Gesperrt");
    const AcDbObjectId first = AddLine({0, 0, 0}, {4, 0, 0});
    AddLine({0, 1, 0}, {4, 1, 0}); // as near to (2, 0.5) as the first
    // The extension of this line runs exactly through the point, but the foot at x = 2 lies
    // outside its range of 5 to 9, so it is no candidate.
    AddLine({5, 0.5, 0}, {9, 0.5, 0});

    AcDbLineAsWall wall;
    // Two walls are 0.5 away; on such a tie the one added first is kept.
    EXPECT_EQ(wall.FindNearestWall({2, 0.5, 0}), first);
    EXPECT_TRUE(wall.FirstEnd().isEqualTo({2, 0, 0}));
    // Beyond the end of every line.
    EXPECT_TRUE(wall.FindNearestWall({-1, -1, 0}).isNull());
    // The foot at x = 4.5 falls into the gap between the walls ending at 4 and starting at 5, so
    // there is no wall even though both are close.
    EXPECT_TRUE(wall.FindNearestWall({4.5, 0.4, 0}).isNull());
}

TEST_F(WallTest, OnePointOpeningsByPlacementAndStation)
{
    // With the station below the wall, the wall runs from x = 0 to 4; with the station above, it
    // is turned and runs from 4 to 0. The width is 1 in all cases. Middle puts half of it on both
    // sides of the foot (2 gives 1.5 and 2.5), CounterClockwiseJamb takes the foot as the first
    // end (1 gives 1 and 2), and ClockwiseJamb takes it as the second (3 gives 2 and 3).
    const struct {
        const char* name;
        AcGePoint3d station;
        AcGePoint3d p;
        AcDbLineAsWall::Placement placement;
        AcGePoint3d first, second;          // ends of the opening
        AcGePoint3d lineStart, lineEnd;     // the wall line afterwards
        AcGePoint3d restStart, restEnd;     // the appended rest
    } cases[] = {
        {"middle", {2, -3, 0}, {2, 0.5, 0}, AcDbLineAsWall::Middle, {1.5, 0, 0}, {2.5, 0, 0}, {0, 0, 0}, {1.5, 0, 0},
         {2.5, 0, 0}, {4, 0, 0}},
        {"jamb", {2, -3, 0}, {1, 0.2, 0}, AcDbLineAsWall::CounterClockwiseJamb, {1, 0, 0}, {2, 0, 0}, {0, 0, 0},
         {1, 0, 0}, {2, 0, 0}, {4, 0, 0}},
        {"jamb, other side", {2, 3, 0}, {1.5, 0.2, 0}, AcDbLineAsWall::CounterClockwiseJamb, {1.5, 0, 0},
         {0.5, 0, 0}, {4, 0, 0}, {1.5, 0, 0}, {0.5, 0, 0}, {0, 0, 0}},
        {"clockwise jamb", {2, -3, 0}, {3, 0.2, 0}, AcDbLineAsWall::ClockwiseJamb, {2, 0, 0}, {3, 0, 0}, {0, 0, 0},
         {2, 0, 0}, {3, 0, 0}, {4, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AcDbObjectId id = AddLine({0, 0, 0}, {4, 0, 0});
        AcDbLineAsWall wall;
        ASSERT_TRUE(wall.CutOpeningAtPoint(c.p, 1.0, c.placement, c.station));
        // The wall found keeps its id after the cut, because its line is shortened in place and
        // not replaced.
        EXPECT_EQ(wall.Wall(), id);
        EXPECT_TRUE(wall.FirstEnd().isEqualTo(c.first));
        EXPECT_TRUE(wall.SecondEnd().isEqualTo(c.second));
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(IsLine(lines[0], c.lineStart, c.lineEnd));
        EXPECT_TRUE(IsLine(lines[1], c.restStart, c.restEnd));
        // Next case on an empty drawing.
        AcDbDatabase* db = session.Database();
        for (AcDbObjectId line : AcDbBlockTableRecord::cast(db->peekObject(db->modelSpaceId()))->entityIds()) {
            // The ids of erased lines from earlier cases are still listed, and an erased object
            // cannot be opened in the normal way.
            if (db->peekObject(line)->isErased())
                continue;
            AcDbEntity* entity = nullptr;
            ASSERT_EQ(acdbOpenAcDbEntity(entity, line, AcDb::kForWrite), Acad::eOk);
            entity->erase();
            // An entity opened for writing has to be closed again before others can open it.
            entity->close();
        }
    }
}

TEST_F(WallTest, OpeningThatDoesNotFitLeavesTheDrawingUnchanged)
{
    AddLine({0, 0, 0}, {4, 0, 0});
    AddLine({10, 0, 0}, {10.8, 0, 0});
    // The second wall is 0.8 long and cannot hold an opening of 1. In the next case the wall runs
    // towards x = 0, so an opening that starts at 0.5 would end at -0.5. In the last one the foot
    // at x = -2 lies on neither wall.
    const struct {
        const char* name;
        AcGePoint3d station;
        AcGePoint3d p;
    } cases[] = {
        {"wall shorter than the opening", {10, -3, 0}, {10.4, 0.2, 0}},
        {"opening reaching past the start", {2, 3, 0}, {0.5, 0.2, 0}},
        {"no wall", {2, -3, 0}, {-2, 0.2, 0}},
    };
    for (const auto& c : cases) {
        AcDbLineAsWall wall;
        EXPECT_FALSE(wall.CutOpeningAtPoint(c.p, 1.0, AcDbLineAsWall::CounterClockwiseJamb, c.station)) << c.name;
        // Checked after each case, with start and end in order: a refused cut must not even leave
        // the wall turned round.
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), 2u) << c.name;
        EXPECT_TRUE(IsLine(lines[0], {0, 0, 0}, {4, 0, 0})) << c.name;
        EXPECT_TRUE(IsLine(lines[1], {10, 0, 0}, {10.8, 0, 0})) << c.name;
    }
}

TEST_F(WallTest, OpeningUpToTheWallsEndLeavesNoEmptyPiece)
{
    AddLine({0, 0, 0}, {4, 0, 0});
    AcDbLineAsWall wall;
    // Seen from above the wall runs from 4 to 0, so the opening covers x = 1 to 0 and ends exactly
    // at the wall's end. The rest would have no length and must not be appended.
    ASSERT_TRUE(wall.CutOpeningAtPoint({1, 0.2, 0}, 1.0, AcDbLineAsWall::CounterClockwiseJamb, {2, 3, 0}));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(IsLine(lines[0], {4, 0, 0}, {1, 0, 0}));
}

TEST_F(WallTest, TwoPointOpeningOnOneWallOnly)
{
    AddLine({0, 0, 0}, {4, 0, 0});
    AddLine({4, 0, 0}, {4, 3, 0});
    AcDbLineAsWall wall;
    // The first point belongs to the wall on y = 0, but the second is only 0.1 from the wall on x
    // = 4. The ends would lie on different lines, so the cut is refused.
    EXPECT_FALSE(wall.CutOpeningBetweenPoints({1, 0.1, 0}, {4.1, 1, 0}, {2, 1, 0}));
    EXPECT_EQ(Lines().size(), 2u);

    // Seen from inside the room (station above the wall) the wall is reversed and cut between the feet.
    ASSERT_TRUE(wall.CutOpeningBetweenPoints({1, 0.1, 0}, {2.2, -0.1, 0}, {2, 1, 0}));
    // The order of the ends follows the direction of the wall and not the order of the points: 2.2
    // comes first although it was given second.
    EXPECT_TRUE(wall.FirstEnd().isEqualTo({2.2, 0, 0}));
    EXPECT_TRUE(wall.SecondEnd().isEqualTo({1, 0, 0}));
    EXPECT_NEAR(AcDbPlanarDistance(wall.FirstEnd(), wall.SecondEnd()), 1.2, 1e-12);
    const auto lines = Lines();
    // The untouched second wall stays at index 1, so the appended rest is found at index 2.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(IsLine(lines[0], {4, 0, 0}, {2.2, 0, 0}));
    EXPECT_TRUE(IsLine(lines[2], {1, 0, 0}, {0, 0, 0}));
}

TEST(WallPlacementTest, SymbolStandsUprightOnWallsInEveryDirection)
{
    // The part of a unit vector along x and y at 45 degrees, the direction from (0,0) to (4,4).
    const double skew = std::sqrt(0.5);
    const struct {
        const char* name;
        AcGePoint3d wallStart, wallEnd, station, p;
        AcGeVector3d along;
    } cases[] = {
        {"+X", {0, 0, 0}, {4, 0, 0}, {2, -3, 0}, {1, 0.2, 0}, {1, 0, 0}},
        {"-X", {0, 0, 0}, {4, 0, 0}, {2, 3, 0}, {1.5, 0.2, 0}, {-1, 0, 0}},
        {"+Y", {0, 0, 0}, {0, 4, 0}, {3, 2, 0}, {0.2, 1, 0}, {0, 1, 0}},
        {"skew", {0, 0, 0}, {4, 4, 0}, {3, 1, 0}, {1, 1.2, 0}, {skew, skew, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A session of its own for each case, so that the wall of the previous direction cannot be
        // found as the nearest.
        cadhost::Session fresh;
        AcDbConnector connector;
        ASSERT_TRUE(connector.Append(new AcDbLine(c.wallStart, c.wallEnd)));
        // The connector is still in scope during the cut, so the new line has to be released here
        // before the wall is changed.
        connector.Close();
        AcDbLineAsWall wall;
        ASSERT_TRUE(wall.CutOpeningAtPoint(c.p, 1.0, AcDbLineAsWall::CounterClockwiseJamb, c.station));
        AcGeMatrix3d placement;
        ASSERT_TRUE(wall.PlacementMatrix(placement));
        AcGePoint3d origin;
        AcGeVector3d x, y, z;
        placement.getCoordSystem(origin, x, y, z);
        EXPECT_TRUE(origin.isEqualTo(wall.FirstEnd()));
        EXPECT_TRUE(x.isEqualTo(c.along)) << x.x << "," << x.y << "," << x.z;
        // Upright: local Z is world Z, local +Y = Z × u points away from the station.
        EXPECT_TRUE(z.isEqualTo({0, 0, 1})) << z.x << "," << z.y << "," << z.z;
        EXPECT_TRUE(y.isEqualTo(AcGeVector3d(0, 0, 1).crossProduct(c.along)));
        // In the +X case the first end is (1,0,0) and the station lies at (1,-3,0) from it. With y
        // = (0,1,0) the product is -3, so the station is on the side of negative y.
        EXPECT_LT(y.dotProduct(c.station - origin), 0);
        // The matrix does not scale: one unit along local x reaches the second end because the
        // opening is exactly 1 wide.
        EXPECT_TRUE((placement * AcGePoint3d(1, 0, 0)).isEqualTo(wall.SecondEnd()));
    }
}

} // namespace
