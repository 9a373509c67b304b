#pragma once
// A line of model space used as a wall: finds the wall of a measured point, cuts an opening (door or window)
// out of it and gives the placement of the opening's symbol. The station decides which way round: the first
// end of an opening is the one counter-clockwise around the station. Kept for the openings of one command.

#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcGeMatrix3d.h"
#include "cadhost/AcGePoint3d.h"

class AcDbBlockTableRecord;
class AcDbLine;

class AcDbLineAsWall {
public:
    // Where the measured point lies in an opening of one point.
    enum Placement {
        CounterClockwiseJamb = 0,
        Middle = 1,
        ClockwiseJamb = 2,
    };

    AcDbLineAsWall() = default;
    virtual ~AcDbLineAsWall() = default;

    // The line nearest to p whose perpendicular foot lies on it, on a layer neither frozen, off nor locked; the
    // foot becomes the first end. Null when there is none; ties keep the line met first.
    AcDbObjectId FindNearestWall(const AcDbBlockTableRecord* modelSpace, const AcGePoint3d& p);
    AcDbObjectId FindNearestWall(const AcGePoint3d& p);
    // The wall of both points (feet: first and second end); null when they find different walls or none.
    AcDbObjectId FindWallOfTwoPoints(const AcDbBlockTableRecord* modelSpace, const AcGePoint3d& p1,
                                     const AcGePoint3d& p2);
    AcDbObjectId FindWallOfTwoPoints(const AcGePoint3d& p1, const AcGePoint3d& p2);

    // True when the line's start lies counter-clockwise and its end clockwise around the station (seen from +Z).
    static bool RunsClockwise(const AcDbLine& line, const AcGePoint3d& foot, const AcGePoint3d& station);

    // Cuts an opening of width w (metres) at the measured point into its wall. False, the drawing unchanged,
    // without a wall, when the wall cannot be opened, is not longer than w or the opening reaches past its end.
    bool CutOpeningAtPoint(const AcGePoint3d& p, double w, Placement placement, const AcGePoint3d& station);
    // Whether the last CutOpeningAtPoint found a wall but the opening did not fit on it (the wall not longer than
    // w, or the opening reaching past its end: a corner or another opening).
    bool OpeningDidNotFit() const { return m_didNotFit; }
    // Cuts the opening between two measured points of one wall; false as above.
    bool CutOpeningBetweenPoints(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& station);

    // Local to world for the symbol: the opening runs along local +X from the origin (the first end) to
    // (width, 0, 0); local +Y is level, Z × the opening's direction (normalised), also for a wall out of level,
    // and local +Z points up. Always true.
    bool PlacementMatrix(AcGeMatrix3d& matrix) const;

    AcDbObjectId Wall() const { return m_wall; }
    const AcGePoint3d& FirstEnd() const { return m_firstEnd; }
    const AcGePoint3d& SecondEnd() const { return m_secondEnd; }

private:
    // Steps 4 to 8 of a cut: orders the ends, shortens the line and appends the rest beyond the opening.
    bool Cut(AcDbLine* line, const AcGePoint3d& s, const AcGePoint3d& e, const AcGePoint3d& station);

    AcDbObjectId m_wall;
    bool m_didNotFit = false;
    AcGePoint3d m_firstEnd;
    AcGePoint3d m_secondEnd;
};

// 1 when p0, p1, p2 turn counter-clockwise in the XY plane, −1 clockwise; for collinear points −1 when p0 lies
// between them, 1 when p2 lies beyond p1, else 0.
int KaCcw(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2);
// The distance of the two points in the XY plane (metres).
double AcDbPlanarDistance(AcGePoint3d a, AcGePoint3d b);
