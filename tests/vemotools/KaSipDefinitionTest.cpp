/*
 * Checks fitting a plane through the points flagged as active and the texts shown when that fails.
 * Each test builds a point list with some points flagged, calls FitActivePoints and looks at the
 * returned plane, the plane list and the status left in the KaCalcPlane object passed in.
 */
#include "vemotools/KaSipDefinition.h"

#include "core/geometry/KaPlane.h"
#include "core/geometry/KaPlaneList.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Flags the list's own copy through the pointer Add returns, so the points passed in stay
// unchanged. An id in used that no point has is ignored.
KaPointList Points(const std::vector<KaPoint>& points, const std::vector<unsigned>& used)
{
    KaPointList list;
    for (const KaPoint& point : points) {
        KaPoint* added = list.Add(point);
        for (unsigned id : used)
            if (id == point.GetId())
                added->SetFlag(KaSipDefinition::kFlagActive);
    }
    return list;
}

// Four points of the plane z = 2 are used; the fifth, far off, is not.
TEST(KaSipDefinition, FitsOnlyTheUsedPointsAndAppendsThePlaneUnderTheNextNumber)
{
    KaPointList points = Points({KaPoint(1, 0, 0, 2), KaPoint(2, 4, 0, 2), KaPoint(3, 0, 3, 2), KaPoint(4, 5, 5, 2),
                                 KaPoint(5, 1, 1, 40)},
                                {1, 2, 3, 4});
    KaPlaneList planes;
    KaPlane first;
    first.SetId(1);
    planes.Add(first);
    KaCalcPlane fit;

    // The list holds plane 1, so the new one gets number 2, and the empty name is replaced by one
    // made from that number.
    KaPlane* plane = KaSipDefinition::FitActivePoints(points, planes, L"", fit);

    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(planes.Count(), 2);
    EXPECT_EQ(plane->GetId(), 2u);
    EXPECT_EQ(plane->GetName(), L"Ebene 2");
    // The normal may point up or down, so only its size is checked. The same holds for the
    // distance below: 40 - 2 = 38 on either side.
    EXPECT_NEAR(std::fabs(plane->C()), 1, 1e-9);
    EXPECT_NEAR(plane->Dist(0, 0, 2), 0, 1e-9);
    EXPECT_NEAR(std::fabs(plane->Dist(1, 1, 40)), 38, 1e-9);
    // This call appends another plane, so the count and the first result are checked before it.
    EXPECT_EQ(KaSipDefinition::FitActivePoints(points, planes, L"Wand Nord", fit)->GetName(), L"Wand Nord");
}

// A failed fit leaves the plane list alone and names the reason.
TEST(KaSipDefinition, AFailedFitStoresNothingAndSaysWhy)
{
    struct Case {
        const char* what;
        std::vector<unsigned> used;
        KaCalcPlane::eStatus status;
        const wchar_t* text;
    };
    // The used points of the second case lie on x = y = z. Point 4 is off that line and would make
    // a plane possible, so it also shows that unused points are left out.
    const Case cases[] = {
        {"two points", {1, 2}, KaCalcPlane::TooLessPoints,
         L"Es müssen mindestens 3 Punkte für eine Ebene definiert werden."},
        {"one line", {1, 2, 3}, KaCalcPlane::BadPointDistrib, L"Schlechte Punktverteilung: Alle Punkte auf einer Linie?"},
    };
    for (const Case& c : cases) {
        KaPointList points =
            Points({KaPoint(1, 0, 0, 0), KaPoint(2, 1, 1, 1), KaPoint(3, 2, 2, 2), KaPoint(4, 0, 5, 0)}, c.used);
        KaPlaneList planes;
        KaCalcPlane fit;
        EXPECT_EQ(KaSipDefinition::FitActivePoints(points, planes, L"", fit), nullptr) << c.what;
        EXPECT_EQ(fit.GetKaPlaneStatus(), c.status) << c.what;
        EXPECT_EQ(KaSipDefinition::StatusText(fit.GetKaPlaneStatus()), c.text) << c.what;
        EXPECT_EQ(planes.Count(), 0) << c.what;
    }
    // No fit here produces this status, so only its text is checked. Success has an empty text.
    EXPECT_EQ(KaSipDefinition::StatusText(KaCalcPlane::BadApproximate), L"Interner Fehler: Schlechte Startwerte");
    EXPECT_TRUE(KaSipDefinition::StatusText(KaCalcPlane::StatusOk).empty());
}

} // namespace
