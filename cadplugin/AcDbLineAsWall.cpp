/*
 * Finds the line nearest to a measured point, cuts an opening out of it and gives the matrix that
 * places a symbol there. The searches leave the wall in m_wall and the foot of the point in
 * m_firstEnd; the cutting methods derive both ends from these, turn the line to run clockwise
 * around the station and hand it to Cut. Cut orders the ends, keeps the line as one piece and
 * appends a copy as the other. PlacementMatrix reads the two ends, so it belongs after a
 * successful cut and before the next search.
 */
#include "cadplugin/AcDbLineAsWall.h"

#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbBlockTableRecordIterator.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbOpen.h"
#include "cadplugin/AcDbConnector.h"
#include "cadplugin/AcDbLayers.h"
#include "cadplugin/KaHostErrorText.h"
#include "core/geometry/KaCounterClockwise.h"
#include "core/geometry/KaPoint3d.h"

#include <limits>
#include <memory>
#include <utility>

namespace {

// The step that RunsClockwise takes counter-clockwise around the station to see which way the line
// runs.
constexpr double kTurnForOrientation = 0.08726646259971647; // 5 degrees, radian
// How far (metres) an end of an opening may lie beyond its wall's end and still count as on the wall.
constexpr double kOnWallTolerance = 1e-9;

// The parameter of p's perpendicular foot on the line from s to e (0 at s, 1 at e).
double FootParameter(const AcGePoint3d& s, const AcGePoint3d& e, const AcGePoint3d& p)
{
    const AcGeVector3d along = e - s;
    const double lengthSqrd = along.lengthSqrd();
    // With s (0, 0), e (4, 0) and p (1, 3) this is 4 / 16 = 0.25. A line of zero length gives 0
    // instead of a division by zero.
    return lengthSqrd > 0 ? (p - s).dotProduct(along) / lengthSqrd : 0.0;
}

bool OnSegment(const AcGePoint3d& s, const AcGePoint3d& e, const AcGePoint3d& p)
{
    const double length = s.distanceTo(e);
    const double t = FootParameter(s, e, p);
    // Multiplying by the length turns the parameter into metres, so the tolerance is the same for
    // short and long walls.
    return t * length >= -kOnWallTolerance && (1 - t) * length >= -kOnWallTolerance;
}

bool OpenForWrite(AcDbLine*& line, AcDbObjectId id)
{
    const Acad::ErrorStatus status = acdbOpenObject(line, id, AcDb::kForWrite);
    if (status == Acad::eOk && line)
        return true;
    // An open that succeeds without yielding a line is reported as the wrong class.
    KaHostErrorText(status == Acad::eOk ? Acad::eNotThatKindOfClass : status, L"acdbOpenAcDbObject(): ", true);
    line = nullptr;
    return false;
}

} // namespace

AcDbObjectId AcDbLineAsWall::FindNearestWall(const AcDbBlockTableRecord* modelSpace, const AcGePoint3d& p)
{
    double best = std::numeric_limits<double>::max();
    // When no line qualifies, m_firstEnd keeps its earlier value; only the null id tells that the
    // search failed.
    m_wall = AcDbObjectId::kNull;
    AcDbBlockTableRecordIterator* iterator = nullptr;
    if (!modelSpace || modelSpace->newIterator(iterator, true, true) != Acad::eOk)
        return m_wall;
    const std::unique_ptr<AcDbBlockTableRecordIterator> owned(iterator);
    for (; !iterator->done(); iterator->step()) {
        AcDbEntity* entity = nullptr;
        if (iterator->getEntity(entity, AcDb::kForRead) != Acad::eOk)
            continue;
        const AcDbLine* line = AcDbLine::cast(entity);
        if (line && !AcDbIsFrozenOrInInvisibleLayer(line)) {
            const AcGePoint3d s = line->startPoint();
            const AcGePoint3d e = line->endPoint();
            const double t = FootParameter(s, e, p);
            // Only a foot on the line itself.
            if (s.distanceTo(e) > 0 && t >= 0 && t <= 1) {
                const AcGePoint3d foot = s + (e - s) * t;
                const double d = p.distanceTo(foot);
                if (d < best) {
                    best = d;
                    m_wall = line->objectId();
                    m_firstEnd = foot;
                }
            }
        }
        entity->close();
    }
    return m_wall;
}

AcDbObjectId AcDbLineAsWall::FindNearestWall(const AcGePoint3d& p)
{
    AcDbConnector connector;
    return FindNearestWall(connector.GetBlockTableRecord(), p);
}

AcDbObjectId AcDbLineAsWall::FindWallOfTwoPoints(const AcDbBlockTableRecord* modelSpace, const AcGePoint3d& p1,
                                                 const AcGePoint3d& p2)
{
    // p2 is searched first because each search overwrites m_wall and m_firstEnd: its foot is set
    // aside, and the search for p1 then leaves the wall and the first end in place.
    const AcDbObjectId second = FindNearestWall(modelSpace, p2);
    const AcGePoint3d secondFoot = m_firstEnd;
    const AcDbObjectId first = FindNearestWall(modelSpace, p1);
    if (first.isNull() || first != second) {
        m_wall = AcDbObjectId::kNull;
        return m_wall;
    }
    m_secondEnd = secondFoot;
    return m_wall;
}

AcDbObjectId AcDbLineAsWall::FindWallOfTwoPoints(const AcGePoint3d& p1, const AcGePoint3d& p2)
{
    AcDbConnector connector;
    return FindWallOfTwoPoints(connector.GetBlockTableRecord(), p1, p2);
}

bool AcDbLineAsWall::RunsClockwise(const AcDbLine& line, const AcGePoint3d& foot, const AcGePoint3d& station)
{
    const AcGePoint3d turned =
        AcGePoint3d(foot).rotateBy(kTurnForOrientation, AcGeVector3d(0, 0, 1), station);
    AcGePoint3d c1;
    AcGePoint3d c2;
    line.getClosestPointTo(foot, c1);
    line.getClosestPointTo(turned, c2);
    const AcGePoint3d start = line.startPoint();
    // A counter-clockwise step that comes nearer to the start means the start lies on that side.
    // Station (0, 0), line (-2, 5) to (2, 5), foot (0, 5): the step lands at x = -0.436, the
    // distance falls from 2 to 1.564, so the result is true.
    return start.distanceTo(c1) > start.distanceTo(c2);
}

bool AcDbLineAsWall::CutOpeningAtPoint(const AcGePoint3d& p, double w, Placement placement,
                                       const AcGePoint3d& station)
{
    m_didNotFit = false;
    if (FindNearestWall(p).isNull())
        return false;
    AcDbLine* line = nullptr;
    if (!OpenForWrite(line, m_wall))
        return false;
    AcGePoint3d s = line->startPoint();
    AcGePoint3d e = line->endPoint();
    // A wall not longer than the opening takes none.
    if (!(s.distanceTo(e) > w)) {
        line->close();
        m_didNotFit = true;
        return false;
    }
    // From here on s is the counter-clockwise end and u points clockwise. Only the local copies
    // are swapped; the line itself waits until the opening is known to fit, so a refusal leaves
    // the drawing unchanged.
    const bool reverse = !RunsClockwise(*line, m_firstEnd, station);
    if (reverse)
        std::swap(s, e);
    const AcGeVector3d u = (e - s).normal();
    const AcGePoint3d foot = m_firstEnd;
    // With s at 0, e at 5, the foot at 2 and w = 1, Middle gives 1.5 to 2.5, ClockwiseJamb 1 to 2
    // and the default 2 to 3. For ClockwiseJamb the first end is still the clockwise one here; Cut
    // swaps them.
    switch (placement) {
    case Middle:
        m_secondEnd = foot + u * (w / 2);
        m_firstEnd = foot - u * (w / 2);
        break;
    case ClockwiseJamb:
        m_secondEnd = foot - u * w;
        break;
    default:
        m_secondEnd = foot + u * w;
        break;
    }
    if (!OnSegment(s, e, m_firstEnd) || !OnSegment(s, e, m_secondEnd)) {
        line->close();
        m_didNotFit = true;
        return false;
    }
    if (reverse) {
        line->setStartPoint(s);
        line->setEndPoint(e);
    }
    return Cut(line, s, e, station);
}

bool AcDbLineAsWall::CutOpeningBetweenPoints(const AcGePoint3d& p1, const AcGePoint3d& p2,
                                             const AcGePoint3d& station)
{
    if (FindWallOfTwoPoints(p1, p2).isNull())
        return false;
    AcDbLine* line = nullptr;
    if (!OpenForWrite(line, m_wall))
        return false;
    AcGePoint3d s = line->startPoint();
    AcGePoint3d e = line->endPoint();
    if (!RunsClockwise(*line, m_firstEnd, station)) {
        std::swap(s, e);
        line->setStartPoint(s);
        line->setEndPoint(e);
    }
    // Both feet lie on the wall by the search's own condition, so there is no test for fit as in
    // CutOpeningAtPoint. Cut also closes the line.
    return Cut(line, s, e, station);
}

bool AcDbLineAsWall::Cut(AcDbLine* line, const AcGePoint3d& s, const AcGePoint3d& e, const AcGePoint3d& station)
{
    // The two points may come in either order. The swap makes the first end the counter-clockwise
    // one, which PlacementMatrix takes as the symbol's origin.
    if (KaCcw(station, m_firstEnd, m_secondEnd) == 1)
        std::swap(m_firstEnd, m_secondEnd);
    const double d1 = s.distanceTo(m_firstEnd);
    const double d2 = s.distanceTo(m_secondEnd);
    // The clone takes over the wall's layer and other properties for the piece beyond the opening.
    auto* rest = AcDbLine::cast(line->clone());
    rest->setStartPoint(s);
    rest->setEndPoint(e);
    // The line keeps the piece at s and with it its object id, so m_wall goes on naming that
    // piece. On a wall from 0 to 5 with ends at 2 and 3, line becomes 0 to 2 and rest 3 to 5.
    if (d2 > d1) {
        line->setEndPoint(m_firstEnd);
        rest->setStartPoint(m_secondEnd);
    } else {
        line->setEndPoint(m_secondEnd);
        rest->setStartPoint(m_firstEnd);
    }
    // An opening that reaches a wall's end leaves no piece of zero length there.
    if (line->startPoint().isEqualTo(line->endPoint()))
        line->erase();
    line->close();
    if (rest->startPoint().isEqualTo(rest->endPoint())) {
        rest->close();
        return true;
    }
    AcDbConnector connector;
    connector.Append(rest);
    return true;
}

bool AcDbLineAsWall::PlacementMatrix(AcGeMatrix3d& matrix) const
{
    const AcGeVector3d u = (m_secondEnd - m_firstEnd).normal();
    // Local +Y level, along Z × u, also for a wall out of level: the shortest turn of u onto X would turn a
    // wall running towards −X and a little up or down over, the symbol mirrored onto the other side.
    const AcGeVector3d side = AcGeVector3d::kZAxis.crossProduct(u);
    if (side.isZeroLength()) {
        // A plumb line is no wall of a plan; the symbol takes the shortest turn.
        matrix = AcGeMatrix3d::translation(m_firstEnd - AcGePoint3d::kOrigin) *
                 u.rotateTo(AcGeVector3d::kXAxis).inverse();
        return true;
    }
    // On a sloping wall side is shorter than 1: u = (0.8, 0, 0.6) gives (0, 0.8, 0). Without
    // normalising, the matrix would squeeze the symbol across the wall.
    const AcGeVector3d y = side.normal();
    matrix.setCoordSystem(m_firstEnd, u, y, u.crossProduct(y));
    return true;
}

int KaCcw(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2)
{
    return CounterClockwise({p0.x, p0.y, p0.z}, {p1.x, p1.y, p1.z}, {p2.x, p2.y, p2.z});
}

double AcDbPlanarDistance(AcGePoint3d a, AcGePoint3d b)
{
    // The points are passed by value, so flattening them leaves the caller's heights alone.
    a.z = 0;
    b.z = 0;
    return a.distanceTo(b);
}
