#pragma once
// The plane of a point chain, normal · p = d (metres): planar when the points lie in one plane within 1e-5.
// Points that all coincide count as planar with a zero normal.

#include "cadhost/AcGePoint3d.h"
#include "cadhost/AcGeVector3d.h"

#include <vector>

class AcDbPointsPlane {
public:
    AcDbPointsPlane() = default;
    // Runs Calc with at least 3 points; fewer are not planar.
    explicit AcDbPointsPlane(const std::vector<AcGePoint3d>& points);

    // A coordinate that stays constant gives its axis as normal; otherwise the fitted plane.
    void Calc(const std::vector<AcGePoint3d>& points);
    // Least-squares plane; planar when its sigma0 is at most 1e-5.
    void FitPlane(const std::vector<AcGePoint3d>& points);

    bool planar = false;
    AcGeVector3d normal;
    double d = 0.0;
};
