#pragma once
// Best-fit line through points in space: the line of least distances (total least squares on the centred
// points, whatever its direction and wherever it lies), with the largest and the mean distance (metres) of
// the points from it.

#include "core/KasoExport.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"

class KASO_API KaCadBalancedLine {
public:
    // No points, not valid.
    KaCadBalancedLine();
    // The line through copies of the points of list (none for a null list).
    explicit KaCadBalancedLine(const KaPointList* list);
    KaCadBalancedLine(const KaCadBalancedLine& other);
    KaCadBalancedLine& operator=(const KaCadBalancedLine& other);
    virtual ~KaCadBalancedLine();

    // Append a copy of the point, resp. KaPoint(0, x, y, z), and compute the line again; its result.
    bool AddPoint(const KaPoint& point);
    bool AddPoint(double x, double y, double z);
    bool IsValid() const { return m_valid; }

protected:
    // False for fewer than two points. Two points are the line; points all in one give a line of no length.
    bool CalcBalancedLine();

    KaPointList m_points;

public:
    // The ends of the line; KaPoint(0, 0, 0, 0, 0) until computed.
    KaPoint start;
    KaPoint end;
    // Of the points from the line through start and end.
    double maxDistance = 0;
    double meanDistance = 0;

private:
    bool m_valid = false;
};
