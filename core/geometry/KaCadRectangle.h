#pragma once
// The fourth corner of a rectangle from three corners, the second of them the corner between the sides.
// Lengths in metres, the angle in radian.

#include "core/KasoExport.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"

#include <cstdint>

class KASO_API KaCadRectangle {
public:
    enum eStatus : std::int32_t {
        StatusOk = 0,
        TooFewPoints = 1,
        NotComputed = 2, // a side without length, or not rectangular within the tolerance
    };

    // From the first three points of list (null allowed); tol bounds |cos| of the angle between the sides.
    KaCadRectangle(const KaPointList* list, double tol);

    // 1 when computed, else 0. The own list then holds copies of the three points and the fourth corner.
    int CalcRectangle(const KaPointList* list, double tol);

    // The fourth corner, numbered 4; KaPoint(0, 0, 0, 0, 0) until computed.
    const KaPoint& GetResult() const { return m_result; }
    // Angle between the sides at the second point; also set when they are not rectangular.
    double GetAngle() const { return m_angle; }
    double GetSideALength() const { return m_sideA; }
    double GetSideBLength() const { return m_sideB; }
    double GetArea() const { return m_sideA * m_sideB; }
    double GetSegmentLength() const { return 2 * (m_sideA + m_sideB); }
    int IsOk() const { return m_status == StatusOk ? 1 : 0; }
    eStatus GetStatus() const { return m_status; }
    const KaPointList& GetPoints() const { return m_points; }

private:
    KaPoint m_result;
    double m_sideA = 0;
    double m_sideB = 0;
    double m_angle = 0;
    KaPointList m_points;
    eStatus m_status = NotComputed;
};
