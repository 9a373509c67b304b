#pragma once
// Brings two 3D lines, each given by two points, together at a common corner: their closest approach,
// optionally in the plane of two coordinates with the third held out. Lengths in metres.

#include "core/KasoExport.h"
#include "core/geometry/KaPoint3d.h"

#include <cstdint>

class KASO_API KaCad2LinesMatch {
public:
    // Which coordinate is held out of the match.
    enum eMatchMode : std::int32_t {
        MatchNone = 0,
        MatchHoldZ = 1,
        MatchHoldY = 2,
        MatchHoldX = 3,
    };
    // How far the two corner points are apart, against the shorter adjusted line.
    enum eValueDistance : std::int32_t {
        DistanceNone = 0,  // the corner points coincide, or an adjusted line has no length
        DistanceSmall = 1, // gap / shorter line ≤ 0.05
        DistanceLarge = 2, // a larger gap
    };

    // Line A runs through p1 and p2, line B through p3 and p4; the two points of a line must differ (in the
    // two matched coordinates), else the match is not valid. extA and extB move the corner points along
    // their lines, away from the far ends. Lines less than angleDeg (degrees) from parallel are not matched
    // through their closest approach: the match is then not valid, with IsParallel set and the corner points
    // at the feet of the middle of the two nearest end points. A held coordinate is 0 in the stored inputs;
    // afterwards R1 gets p1's, R3 p4's and R2 and R4 the mean of p2's and p3's.
    KaCad2LinesMatch(const KaPoint3d& p1, const KaPoint3d& p2, const KaPoint3d& p3, const KaPoint3d& p4, double extA,
                     double extB, double angleDeg, eMatchMode mode);
    KaCad2LinesMatch(const KaCad2LinesMatch& other) = default;
    KaCad2LinesMatch& operator=(const KaCad2LinesMatch& other) = default;
    virtual ~KaCad2LinesMatch();

    bool IsValid() const { return m_valid; }
    // The lines were within the angle of parallel.
    bool IsParallel() const { return m_parallel; }
    // |R2 − R4|: the gap between the corner points.
    double Distance() const;
    // (R2 + R4) / 2, w = 1.
    KaPoint3d MiddlePoint() const;
    eValueDistance ValueDistance() const;

private:
    // Input points of line A and line B.
    KaPoint3d m_p1, m_p2, m_p3, m_p4;
    double m_extA;
    double m_extB;

public:
    // R1 the far end and R2 the corner point of line A, R3 and R4 those of line B; (0, 0, 0, 1) until matched.
    KaPoint3d R1, R2, R3, R4;

private:
    // s: the sine of the parallel angle.
    bool Calc(double s);
    bool CalcParallel(const KaVector3d& dA, const KaVector3d& dB);

    bool m_valid = false;
    bool m_parallel = false;
};
