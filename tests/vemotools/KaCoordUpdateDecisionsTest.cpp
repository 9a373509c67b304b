/*
 * Checks how conflicts between stored and received points are listed, decided and applied to the
 * target list, and separately which text a unit code yields. The fixture runs the first merge
 * step, and each test then builds its decisions on that helper.
 */
#include "vemotools/KaCoordUpdateDecisions.h"
#include "vemotools/KaUnitLabel.h"

#include "tests/vemotools/CoordConflicts.h"

#include <gtest/gtest.h>

namespace {

class Decisions : public testing::Test {
protected:
    // Point 5 differs in x, 0 against 2, and point 2 in z, 10 against 12, so the means are 1 and
    // 11.
    CoordConflicts conflicts{{KaPoint(5, 0, 0, 0), KaPoint(2, 10, 10, 10)}, {KaPoint(5, 2, 0, 0), KaPoint(2, 10, 10, 12)}};
    KaPointList& target = conflicts.target;
    KaCooListUpdateHelper& helper = conflicts.helper;
};

TEST_F(Decisions, EveryConflictKeepsTheStoredPointUnlessDecidedOtherwise)
{
    KaCoordUpdateDecisions decisions(helper);
    ASSERT_EQ(decisions.Count(), 2u);
    EXPECT_EQ(decisions.Stored(0), target.Find(5u));
    EXPECT_EQ(decisions.Received(1)->z, 12);
    decisions.Set(1, KaCoordUpdateDecisions::TakeNew);
    // Two conflicts exist, but only the one set to TakeNew counts as applied.
    EXPECT_EQ(decisions.Apply(), 1);
    EXPECT_EQ(target.Find(5u)->x, 0);
    EXPECT_EQ(target.Find(2u)->z, 12);
    EXPECT_EQ(target.First()->GetId(), 2u) << "the list ends in ascending order";
}

TEST_F(Decisions, AllMeansMakeEveryConflictTheMean)
{
    KaCoordUpdateDecisions decisions(helper);
    decisions.SetAll(KaCoordUpdateDecisions::TakeMean);
    decisions.Apply();
    EXPECT_EQ(target.Find(5u)->x, 1);
    EXPECT_EQ(target.Find(2u)->z, 11);
    EXPECT_EQ(target.Find(2u)->dz, 0);
}

TEST(UnitLabel, BracketedAndPlain)
{
    // Code 8 has no label although 11 has one, so a range check alone would not do.
    const struct {
        int unit;
        const wchar_t* bracketed;
        const wchar_t* plain;
    } cases[] = {{0, L"", L""}, {1, L"[mm]", L"mm"}, {3, L"[m]", L"m"}, {4, L"[\u00b5m]", L"\u00b5m"},
                 {8, L"??", L"??"}, {11, L"[gon]", L"gon"}, {12, L"??", L"??"}, {-1, L"??", L"??"}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetUnitLabel(c.unit, true), c.bracketed) << c.unit;
        EXPECT_EQ(GetUnitLabel(c.unit, false), c.plain) << c.unit;
    }
}

} // namespace
