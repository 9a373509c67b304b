// Rooms: segments joined into chains, the plane of a chain, and the two room commands with typed points and
// selected lines.

#include "cadhost/AcDb3dPolyline.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbLayerTableRecord.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbOpen.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbText.h"
#include "cadhost/Session.h"
#include "cadplugin/AcDbConnector.h"
#include "cadplugin/AcDbDrawRoom.h"
#include "cadplugin/AcDbMakePolyLines.h"
#include "cadplugin/AcDbPointsPlane.h"
#include "cadplugin/KavDrawRoomCommand.h"
#include "tests/cadhost/TestCommand.h"
#include "tests/cadplugin/TestLayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Checks room building on two levels. The geometry classes are called directly with literal
// coordinates, while the room commands run inside a host session on scripted prompt answers, and
// their result is read back from model space and the transcript. Typed points become wall lines
// that meet in corners, selected lines are taken as they are, and the outline is a flat
// AcDbPolyline if the corners share a plane, otherwise an AcDb3dPolyline. The session belongs to
// the fixture, so entities, layers and transcript last for one test, and drawing settings have to
// be made before the command runs.
std::vector<AcDbSegment> Segments(std::initializer_list<std::pair<AcGePoint3d, AcGePoint3d>> ends)
{
    std::vector<AcDbSegment> segments;
    for (const auto& [a, b] : ends)
        segments.push_back({a, b});
    return segments;
}

// Order counts: a chain and its reverse are unequal here, so a caller that accepts both directions
// has to compare twice. The size check comes first because the loop indexes b by the length of a.
bool SamePoints(const std::vector<AcGePoint3d>& a, const std::vector<AcGePoint3d>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!a[i].isEqualTo(b[i]))
            return false;
    }
    return true;
}

TEST(AcDbMakePolyLinesTest, JoinsSegmentsIntoChainsAndLeavesTheRestAsLines)
{
    // A closed square given in mixed directions: one chain back to its first point.
    const AcDbMakePolyLines square(Segments({{{0, 0, 0}, {4, 0, 0}},
                                             {{4, 3, 0}, {4, 0, 0}},
                                             {{4, 3, 0}, {0, 3, 0}},
                                             {{0, 0, 0}, {0, 3, 0}}}));
    // Fatal on purpose, since the next checks index Chains()[0], which an empty result would not
    // have.
    ASSERT_EQ(square.Chains().size(), 1u);
    // Four segments give five points, because the first corner is stored again at the end to mark
    // the ring as closed.
    EXPECT_EQ(square.Chains()[0].size(), 5u);
    EXPECT_TRUE(square.Chains()[0].front().isEqualTo(square.Chains()[0].back()));
    EXPECT_TRUE(square.Lines().empty());

    // An open chain found from its middle runs from one end to the other, the middle standing once.
    const AcDbMakePolyLines open(Segments({{{4, 0, 0}, {4, 3, 0}}, {{0, 0, 0}, {4, 0, 0}}, {{4, 3, 0}, {0, 3, 0}}}));
    ASSERT_EQ(open.Chains().size(), 1u);
    const std::vector<AcGePoint3d>& chain = open.Chains()[0];
    const std::vector<AcGePoint3d> forward = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
    const std::vector<AcGePoint3d> backward(forward.rbegin(), forward.rend());
    // The direction of an open chain is not fixed, so both are accepted; the order of the points
    // within the chain is.
    EXPECT_TRUE(SamePoints(chain, forward) || SamePoints(chain, backward));

    // A lone segment next to a chain stays a line; ends within the tolerance are one node.
    const AcDbMakePolyLines mixed(Segments({{{0, 0, 0}, {1, 0, 0}},
                                            {{1, 0, 0}, {1, 1, 0}},
                                            {{5, 5, 0}, {6, 5, 0}},
                                            {{1, 1, 1e-12}, {0, 1, 0}}}));
    ASSERT_EQ(mixed.Chains().size(), 1u);
    // Three segments joined at two nodes give four points. The second node exists only if (1,1,0)
    // and (1,1,1e-12) count as equal; otherwise the chain would stop after three points.
    EXPECT_EQ(mixed.Chains()[0].size(), 4u);
    ASSERT_EQ(mixed.Lines().size(), 1u);
    // Either end may be the start, so the check holds for a line kept as given and for one turned
    // round.
    EXPECT_TRUE(mixed.Lines()[0].start.isEqualTo({5, 5, 0}) || mixed.Lines()[0].end.isEqualTo({5, 5, 0}));

    // Empty input is valid and gives no chain.
    EXPECT_TRUE(AcDbMakePolyLines(std::vector<AcDbSegment>()).Chains().empty());
}

// The area text's place: the centroid of the outline (for a trapezoid not the mean of its corners), the first
// corner repeated at the end counted once; in the polyline's plane and at its elevation; for an outline without
// area the mean of its corners.
TEST(AcDbAreaCentreTest, CentroidOfTheOutlineInItsPlane)
{
    // The trapezoid has parallel sides of 4 and 2 and a height of 2, so its centroid is at y = 2/3
    // * (4 + 2*2) / (4 + 2) = 8/9, while the mean of its corners would be at y = 1. With the
    // normal turned to -Z, the polyline's own x axis points along world -X, so (1,1) at elevation
    // 1 becomes (-1,1,-1) in world coordinates.
    const struct {
        const char* name;
        std::vector<AcGePoint2d> corners;
        AcGeVector3d normal;
        double elevation;
        AcGePoint3d centre;
    } cases[] = {
        {"trapezoid", {{0, 0}, {4, 0}, {3, 2}, {1, 2}}, {0, 0, 1}, 1.3, {2, 8.0 / 9, 1.3}},
        {"trapezoid, closing corner repeated", {{0, 0}, {4, 0}, {3, 2}, {1, 2}, {0, 0}}, {0, 0, 1}, 0, {2, 8.0 / 9, 0}},
        {"far from the origin", {{5e6, 2e5}, {5e6 + 4, 2e5}, {5e6 + 4, 2e5 + 5}, {5e6, 2e5 + 5}}, {0, 0, 1}, 0,
         {5e6 + 2, 2e5 + 2.5, 0}},
        {"no area", {{0, 0}, {2, 0}, {4, 0}}, {0, 0, 1}, 0, {2, 0, 0}},
        {"upside down", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {0, 0, -1}, 1, {-1, 1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbPolyline polyline;
        polyline.setNormal(c.normal);
        polyline.setElevation(c.elevation);
        // The index equals the number of vertices present, so each insertion appends and the
        // corners keep their order.
        for (unsigned int i = 0; i < c.corners.size(); ++i)
            polyline.addVertexAt(i, c.corners[i]);
        const AcGePoint3d centre = AcDbAreaCentre(polyline);
        // Near 5e6 neighbouring doubles are about 9.3e-10 apart, so a tolerance of 1e-9 leaves the
        // far case hardly more than one step of rounding.
        EXPECT_TRUE(centre.isEqualTo(c.centre, AcGeTol(1e-9, 1e-9))) << centre.x << " " << centre.y << " " << centre.z;
    }
}

TEST(AcDbPointsPlaneTest, ConstantAxisOrFittedPlane)
{
    // A plane is given by its normal and d, where normal · point = d: level points at z = 1.3 give
    // (0,0,1) and 1.3. The tilted points satisfy z = x, hence a normal of (-1,0,1)/√2 and d = 0.
    // Four equal points count as planar but have a zero normal, so planar alone does not promise a
    // usable direction; two points are not planar at all.
    const struct {
        const char* name;
        std::vector<AcGePoint3d> points;
        bool planar;
        AcGeVector3d normal; // up to sign for fitted planes
        double d;
    } cases[] = {
        {"level", {{0, 0, 1.3}, {4, 0, 1.3}, {4, 5, 1.3}, {0, 5, 1.3}}, true, {0, 0, 1}, 1.3},
        {"x constant", {{2, 0, 0}, {2, 1, 0}, {2, 1, 1}, {2, 0, 1}}, true, {1, 0, 0}, 2},
        {"tilted", {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 1, 0}}, true, {-1 / std::sqrt(2.0), 0, 1 / std::sqrt(2.0)}, 0},
        {"not plane", {{0, 0, 0}, {4, 0, 0}, {4, 3, 0.2}, {0, 3, 0}, {0, 0, 0}}, false, {0, 0, 0}, 0},
        {"all one point", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, true, {0, 0, 0}, 0},
        {"two points", {{0, 0, 0}, {1, 0, 0}}, false, {0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        const AcDbPointsPlane plane(c.points);
        EXPECT_EQ(plane.planar, c.planar) << c.name;
        // The pairs (normal, d) and (-normal, -d) describe the same plane, so both are multiplied
        // by one sign. A zero normal gives a dot product of 0 and keeps the sign at +1.
        const double sign = plane.normal.dotProduct(c.normal) < 0 ? -1 : 1;
        EXPECT_TRUE((plane.normal * sign).isEqualTo(c.normal)) << c.name;
        EXPECT_NEAR(plane.d * sign, c.d, 1e-9) << c.name;
    }
}

// Runs a command function under a probe name and reads the drawing afterwards. The helpers look at
// stored entities rather than at return values, because the commands report nothing back to their
// caller.
class RoomCommandTest : public ::testing::Test {
protected:
    // Wraps the body in a command named Probe and puts that name before the answers, so the script
    // first starts the command and then feeds its prompts. The command object is a local and lives
    // until Execute has returned.
    void Run(std::vector<std::wstring> answers, std::function<void()> body)
    {
        TestCommand command(0, L"Probe", L"Probe", std::move(body));
        answers.insert(answers.begin(), L"Probe");
        session.Execute(std::move(answers));
    }
    void Measure(std::vector<std::wstring> answers) { Run(std::move(answers), &KavDrawRoomCommand); }

    // Walks model space in the order of its entity ids. The cast gives null for entities of
    // another class, and erased ones are skipped because their ids are still listed. The pointers
    // are borrowed from the database: callers must neither close nor delete them.
    template <class T>
    std::vector<const T*> Entities() const
    {
        std::vector<const T*> found;
        AcDbDatabase* db = session.Database();
        for (AcDbObjectId id : AcDbBlockTableRecord::cast(db->peekObject(db->modelSpaceId()))->entityIds()) {
            const T* entity = T::cast(db->peekObject(id));
            if (entity && !entity->isErased())
                found.push_back(entity);
        }
        return found;
    }
    std::vector<std::pair<AcGePoint3d, AcGePoint3d>> LineEnds() const
    {
        std::vector<std::pair<AcGePoint3d, AcGePoint3d>> ends;
        for (const AcDbLine* line : Entities<AcDbLine>())
            ends.push_back({line->startPoint(), line->endPoint()});
        return ends;
    }
    // Without a layer name the line keeps the layer it gets by default. A failed ASSERT leaves
    // this helper but not the calling test, which would go on with a line missing.
    void AddLine(const AcGePoint3d& a, const AcGePoint3d& b, const wchar_t* layer = nullptr)
    {
        AcDbConnector connector;
        auto* line = new AcDbLine(a, b);
        if (layer)
            line->setLayer(layer);
        ASSERT_TRUE(connector.Append(line));
    }
    AcDbObjectId AddLayer(const wchar_t* name, bool locked)
    {
        // The two false values are the off and frozen states, so the layer differs from a plain
        // one by its lock at most.
        return AddTestLayer(session.Database(), name, false, false, locked);
    }

    cadhost::Session session;
};

// Ignores the direction of a line, so the tests do not depend on which corner a wall is drawn
// from.
bool HasLine(const std::vector<std::pair<AcGePoint3d, AcGePoint3d>>& lines, const AcGePoint3d& a, const AcGePoint3d& b)
{
    for (const auto& [s, e] : lines) {
        if ((s.isEqualTo(a) && e.isEqualTo(b)) || (s.isEqualTo(b) && e.isEqualTo(a)))
            return true;
    }
    return false;
}

TEST_F(RoomCommandTest, RectangleGivesClosedWallsAndAnAreaPolygon)
{
    // Set to an unusual value so that the height check below proves that the area text takes its
    // size from the drawing.
    session.Database()->setTextsize(0.3);
    // Two points per wall, none of them a corner: the walls lie on y = 0, x = 4, y = 3 and x = 0.
    // The corners come from extending neighbouring walls until they cross, which gives a room of 4
    // x 3 at z = 1.
    Measure({L"1,0,1", L"3,0,1", L"4,1,1", L"4,2,1", L"3,3,1", L"1,3,1", L"0,2,1", L"0,1,1", L"", L""});

    const auto lines = LineEnds();
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_TRUE(HasLine(lines, {4, 0, 1}, {0, 0, 1}));
    EXPECT_TRUE(HasLine(lines, {4, 0, 1}, {4, 3, 1}));
    EXPECT_TRUE(HasLine(lines, {4, 3, 1}, {0, 3, 1}));
    EXPECT_TRUE(HasLine(lines, {0, 3, 1}, {0, 0, 1}));

    const auto polylines = Entities<AcDbPolyline>();
    ASSERT_EQ(polylines.size(), 1u);
    const AcDbPolyline* room = polylines[0];
    // Closed, through the four corners.
    EXPECT_TRUE(room->isClosed());
    const AcGePoint3d corners[] = {{4, 0, 1}, {4, 3, 1}, {0, 3, 1}, {0, 0, 1}};
    // Compared before the loop, because the membership test below accepts the corners in any order
    // and would not notice a missing one.
    ASSERT_EQ(room->numVerts(), std::size(corners));
    for (unsigned int i = 0; i < room->numVerts(); ++i) {
        AcGePoint3d corner;
        ASSERT_EQ(room->getPointAt(i, corner), Acad::eOk);
        EXPECT_TRUE(std::any_of(std::begin(corners), std::end(corners),
                                [&](const AcGePoint3d& c) { return c.isEqualTo(corner); }))
            << i;
    }
    EXPECT_TRUE(room->normal().isEqualTo({0, 0, 1}));
    EXPECT_DOUBLE_EQ(room->elevation(), 1.0);
    EXPECT_EQ(room->layerName(), L"0_AREA");

    const auto texts = Entities<AcDbText>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(texts[0]->textString()), L"12.00");
    // Centred on the room's centre, in its plane.
    EXPECT_EQ(texts[0]->horizontalMode(), AcDb::kTextCenter);
    EXPECT_EQ(texts[0]->verticalMode(), AcDb::kTextVertMid);
    // For centred text the alignment point carries the placement; the position depends on the
    // extents of the text.
    EXPECT_TRUE(texts[0]->alignmentPoint().isEqualTo({2, 1.5, 1})) << texts[0]->alignmentPoint().x;
    // Compared exactly, without a tolerance: a level room must give a normal free of rounding
    // residue.
    EXPECT_EQ(texts[0]->normal().x, 0.0);
    EXPECT_EQ(texts[0]->normal().y, 0.0);
    EXPECT_EQ(texts[0]->normal().z, 1.0);
    EXPECT_DOUBLE_EQ(texts[0]->height(), 0.3);
    EXPECT_EQ(texts[0]->layerName(), L"0_AREA");

    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, room->layerId(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(layer->color().colorIndex(), 2);
    // The record was opened for reading by hand, so it has to be closed by hand.
    layer->close();

    // The temporary vectors shown while measuring must be gone once the command has ended.
    EXPECT_TRUE(session.Temp().Vectors().empty());
    EXPECT_THAT(session.Transcript(), HasSubstr(L"Messen: Punkt 2 von Wand 4"));
    EXPECT_THAT(session.Transcript(), Not(HasSubstr(L"nicht in einer")));
}

TEST_F(RoomCommandTest, CornersByGap)
{
    // A gap of 0.1 against a shorter line of 3: both lines end at the middle point.
    Measure({L"0,0,0", L"4,0,0", L"5,1,0.1", L"5,3,0.1", L""});
    // In plan the walls cross at (5,0), at heights 0 and 0.1, so the common corner is at 0.05. The
    // first wall is also extended from x = 4 to x = 5.
    EXPECT_TRUE(HasLine(LineEnds(), {0, 0, 0}, {5, 0, 0.05}));
    EXPECT_TRUE(session.Temp().Vectors().empty());
}

TEST_F(RoomCommandTest, LargeGapGetsAConnectingLine)
{
    // The same walls as in the previous test with the gap doubled to 0.2. Now both keep their own
    // height at the crossing, and a vertical line from z = 0 to 0.2 closes the gap.
    Measure({L"0,0,0", L"4,0,0", L"5,1,0.2", L"5,3,0.2", L""});
    const auto lines = LineEnds();
    EXPECT_TRUE(HasLine(lines, {0, 0, 0}, {5, 0, 0}));
    EXPECT_TRUE(HasLine(lines, {5, 0, 0}, {5, 0, 0.2}));
}

TEST_F(RoomCommandTest, ParallelWallsAreMeasuredAgain)
{
    // The walls on y = 0 and y = 1 have no crossing that could serve as a corner. The command must
    // go on asking, and the points that follow lead to the corner (5,0,0).
    Measure({L"0,0,0", L"4,0,0", L"0,1,0", L"4,1,0", L"0,0,0", L"4,0,0", L"5,1,0", L"5,3,0", L""});
    EXPECT_THAT(session.Transcript(), HasSubstr(L"Die Wände sind parallel!"));
    EXPECT_TRUE(HasLine(LineEnds(), {0, 0, 0}, {5, 0, 0}));
}

TEST_F(RoomCommandTest, CornersAtDifferentHeightsGiveA3dPolyline)
{
    // The third wall lies 0.5 above the first two, so the outline leaves their level. A flat
    // polyline cannot hold such points.
    Measure({L"1,0,0", L"3,0,0", L"4,1,0", L"4,2,0", L"3,3,0.5", L"1,3,0.5", L"", L""});
    EXPECT_TRUE(Entities<AcDbPolyline>().empty());
    EXPECT_EQ(Entities<AcDb3dPolyline>().size(), 1u);
    EXPECT_THAT(session.Transcript(),
                HasSubstr(L"Die gemessenen Punkte liegen nicht in einer Ebene.\nEs kann kein Raumpolygon"));
}

// Ended before two walls gave a line: nothing drawn, and nothing to say about a plane.
TEST_F(RoomCommandTest, EscapeBeforeAnyWallLineDrawsNothing)
{
    // The input stops after one point, after a whole wall, and after the first point of the second
    // wall. A wall is drawn once its crossing with the next is known, so none of these may leave a
    // line.
    const std::vector<std::vector<std::wstring>> scripts = {
        {L"0,0,0", L"^C"}, {L"0,0,0", L"4,0,0", L"^C"}, {L"0,0,0", L"4,0,0", L"5,1,0", L""}};
    for (const auto& script : scripts) {
        // The three scripts share one session; without clearing, a message from an earlier run
        // would be found again.
        session.Output().ClearTranscript();
        Measure(script);
        EXPECT_TRUE(LineEnds().empty());
        EXPECT_TRUE(session.Temp().Vectors().empty());
        EXPECT_THAT(session.Transcript(), Not(HasSubstr(L"Ebene")));
    }
}

TEST_F(RoomCommandTest, SelectedLinesBecomeARoomWithoutTheLockedOnes)
{
    AddLayer(L"Gesperrt", true);
    AddLine({4, 0, 0}, {4, 3, 0});
    AddLine({0, 0, 0}, {4, 0, 0});
    AddLine({4, 3, 0}, {0, 3, 0});
    // The closing side is the locked one. The other three lines still form a chain through all
    // four corners, so the outline and its area of 4 * 3 = 12 can be had without it.
    AddLine({0, 3, 0}, {0, 0, 0}, L"Gesperrt");
    Run({L"ALL", L""}, &KavDrawRoomLineCommand);

    EXPECT_THAT(session.Transcript(), HasSubstr(L"Linien selektieren, die den Raum beschreiben:"));
    const auto polylines = Entities<AcDbPolyline>();
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0]->numVerts(), 4u);
    const auto texts = Entities<AcDbText>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::wstring(texts[0]->textString()), L"12.00");
    EXPECT_TRUE(texts[0]->position().isEqualTo({2, 1.5, 0}));
    // The selection set made for the prompt must be released by the command, also after a
    // successful run.
    EXPECT_EQ(session.Selections().Count(), 0u);
}

// Lines that close a ring out of one plane give a closed 3D polyline through each corner once.
TEST_F(RoomCommandTest, AClosedRingOutOfPlaneGivesAClosed3dPolyline)
{
    const AcGePoint3d corners[] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 1}, {0, 3, 0}};
    // The modulo joins the last corner to the first: for i = 3 the end is corner 4 % 4 = 0. Three
    // corners lie at z = 0 and one at z = 1, which rules out a common plane.
    for (std::size_t i = 0; i < std::size(corners); ++i)
        AddLine(corners[i], corners[(i + 1) % std::size(corners)]);
    Run({L"ALL", L""}, &KavDrawRoomLineCommand);
    EXPECT_TRUE(Entities<AcDbPolyline>().empty());
    ASSERT_EQ(Entities<AcDb3dPolyline>().size(), 1u);
    const AcDb3dPolyline* outline = Entities<AcDb3dPolyline>()[0];
    EXPECT_TRUE(outline->isClosed());
    // The closed flag stands for the last side, so the first corner is not stored a second time as
    // it is in a chain.
    ASSERT_EQ(outline->numVerts(), 4);
    for (int i = 0; i < outline->numVerts(); ++i) {
        EXPECT_TRUE(std::any_of(std::begin(corners), std::end(corners),
                                [&](const AcGePoint3d& c) { return c.isEqualTo(outline->vertexAt(i)); }))
            << i;
    }
    EXPECT_THAT(session.Transcript(), HasSubstr(L"nicht in einer Ebene"));
}

TEST_F(RoomCommandTest, AnAreaLayerIsUsedAsItIs)
{
    // The current layer already ends in _AREA, so the outline must stay on it and not go to a
    // layer with the suffix added twice. The triangle has an area of 2 * 2 / 2 = 2.
    session.Database()->setClayer(AddLayer(L"EG_AREA", false));
    AddLine({0, 0, 0}, {2, 0, 0});
    AddLine({2, 0, 0}, {2, 2, 0});
    AddLine({2, 2, 0}, {0, 0, 0});
    Run({L"ALL", L""}, &KavDrawRoomLineCommand);
    const auto polylines = Entities<AcDbPolyline>();
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0]->layerName(), L"EG_AREA");
    EXPECT_EQ(std::wstring(Entities<AcDbText>().at(0)->textString()), L"2.00");
}

TEST_F(RoomCommandTest, EmptySelectionEndsSilently)
{
    // The empty answer ends the selection with nothing in it. That is no error, so the message
    // about the plane must not appear.
    Run({L""}, &KavDrawRoomLineCommand);
    EXPECT_TRUE(Entities<AcDbPolyline>().empty());
    EXPECT_THAT(session.Transcript(), Not(HasSubstr(L"Ebene")));
}

} // namespace
