/*
 * Checks how points from an update list are merged into a project's point list in two steps. Step
 * one takes over points that agree or are new and sets the others aside in a failed list; step two
 * applies the decisions held in the mean and new-value lists and leaves the target ordered by id.
 * The fixture binds one helper to a target of three points; the tests fill the helper's lists, run
 * a step and compare lists, return values and events. Events are logged only once Watch has been
 * called, so a test fills its lists before that.
 */
#include "core/points/KaCooListUpdateHelper.h"

#include "tests/core/objects/EventLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// The one value d goes into dx, dy and dz alike, so a test can tell from any of them whether
// deviations were kept, averaged or reset.
KaPoint Named(unsigned int id, double x, double y, double z, const std::wstring& name, double d = 0)
{
    KaPoint point(id, x, y, z, 0);
    point.SetName(name);
    point.dx = d;
    point.dy = d;
    point.dz = d;
    return point;
}

// The ids come in list order, so comparing the result checks order and duplicates as well as
// membership.
std::vector<unsigned int> Ids(const KaPointList& list)
{
    std::vector<unsigned int> ids;
    for (const KaPoint* point = list.First(); point; point = point->NextConst())
        ids.push_back(point->GetId());
    return ids;
}

// A project's points, a helper bound to them and a log of what every list tells its observers.
class KaCooListUpdateHelperTest : public testing::Test {
protected:
    KaCooListUpdateHelperTest()
    {
        // Get counts from 0, so here the point with id 2 is Get(1). Only alt1 starts with
        // deviations, 0.5 each.
        target.Add(Named(1, 0, 0, 0, L"alt1", 0.5));
        target.Add(Named(2, 10, 0, 0, L"alt2"));
        target.Add(Named(3, 20, 0, 0, L"alt3"));
        helper.SetListToUpdate(&target);
    }
    // The last member, watched, is destroyed first, so the recorders go before the lists do.
    // Without this step the lists would be left with pointers to destroyed observers.
    ~KaCooListUpdateHelperTest() override
    {
        for (auto& [list, recorder] : watched)
            list->RemoveObserver(recorder.get());
    }

    // From now on the events of every list go to the log, each with its own prefix.
    void Watch()
    {
        const std::pair<KaPointList*, const char*> lists[] = {
            {&target, "target "},          {helper.GetUpdateList(), "update "},
            {helper.GetUpdateFailedList(), "failed "}, {helper.GetMediumList(), "mean "},
            {helper.GetOldValueList(), "old "},      {helper.GetNewValueList(), "new "}};
        for (const auto& [list, prefix] : lists) {
            // Each recorder has its own heap object, so the address given to the list stays valid
            // when the vector grows and moves its pairs.
            watched.emplace_back(list, std::make_unique<Recorder<KaPoint>>(log, prefix));
            list->AddObserver(watched.back().second.get());
        }
    }

    KaPointList target;
    KaCooListUpdateHelper helper;
    // The recorders write here, so the log is declared before watched and outlives them.
    Log log;
    std::vector<std::pair<KaPointList*, std::unique_ptr<Recorder<KaPoint>>>> watched;
};

TEST_F(KaCooListUpdateHelperTest, Step1TakesAgreeingAndNewPointsAndSetsConflictsAside)
{
    // Equal to the stored point in x, y and z, so it agrees even with a tolerance of 0, and its
    // name and deviations replace the stored ones.
    helper.GetUpdateList()->Add(Named(2, 10, 0, 0, L"neu2", 0.25));
    helper.GetUpdateList()->Add(Named(3, 20.001, 0, 0, L"neu3"));
    helper.GetUpdateList()->Add(Named(9, 5, 5, 5, L"neu9"));
    // A comparison with NaN is false, so this point can never count as agreeing and the stored
    // alt1 stays.
    helper.GetUpdateList()->Add(Named(1, std::nan(""), 0, 0, L"nan"));
    Watch();

    // Two of the four points fail: 3 is off by 0.001 where the tolerance is 0, and 1 has no
    // comparable x. The result counts these, not the points taken over.
    EXPECT_EQ(helper.UpdateCooStep1(0, 0), 2);

    // Only change events reach the observers of the target and the update list: the project's changed
    // flag stays as it was.
    EXPECT_EQ(log, (Log{"failed added neu3", "failed added nan", "update changed -", "target changed -"}));
    EXPECT_TRUE(helper.GetUpdateList()->IsEmpty());
    EXPECT_EQ(Ids(target), (std::vector<unsigned int>{1, 2, 3, 9}));
    const KaPoint* replaced = target.Get(1);
    EXPECT_EQ(replaced->GetName(), L"neu2");
    EXPECT_EQ(replaced->dx, 0.25);
    EXPECT_EQ(target.Get(2)->GetName(), L"alt3");
    EXPECT_EQ(target.Get(2)->x, 20);
    EXPECT_EQ(target.Last()->GetName(), L"neu9");
    EXPECT_EQ(target.First()->GetName(), L"alt1");

    // Failed points keep the order of the update list, 3 before 1, not that of the target.
    ASSERT_EQ(Ids(*helper.GetUpdateFailedList()), (std::vector<unsigned int>{3, 1}));
    const KaPoint* conflict = helper.GetUpdateFailedList()->First();
    EXPECT_EQ(conflict->GetName(), L"neu3");
    EXPECT_EQ(conflict->x, 20.001);
    // The deviation of a conflict is stored minus new: 20 - 20.001 = -0.001. It is compared with a
    // margin because 20.001 has no exact binary form.
    EXPECT_NEAR(conflict->dx, -0.001, 1e-12);
    EXPECT_EQ(conflict->dy, 0);
    EXPECT_EQ(conflict->dz, 0);
    // A step that left notification switched off would silence later changes to these lists.
    EXPECT_TRUE(target.IsNotifyEnabled());
    EXPECT_TRUE(helper.GetUpdateList()->IsNotifyEnabled());
}

TEST_F(KaCooListUpdateHelperTest, Step1WithTheMeanKeepsTheStoredPointAndAveragesItsDeviations)
{
    helper.GetUpdateList()->Add(Named(1, 0, 0, 0, L"neu1", 0.25));
    helper.GetUpdateList()->Add(Named(2, 10.0005, 0, 0, L"neu2"));
    // The second argument 1 asks for the mean. Point 2 is off by 0.0005, within 0.001, so its x
    // becomes (10 + 10.0005) / 2 = 10.00025.
    EXPECT_EQ(helper.UpdateCooStep1(0.001, 1), 0);
    const KaPoint* kept = target.First();
    EXPECT_EQ(kept->GetName(), L"alt1");
    EXPECT_EQ(kept->x, 0);
    // (0.5 + 0.25) / 2 = 0.375, which is exact in binary, so plain equality holds.
    EXPECT_EQ(kept->dx, 0.375);
    EXPECT_EQ(kept->dz, 0.375);
    EXPECT_EQ(target.Get(1)->GetName(), L"alt2");
    EXPECT_DOUBLE_EQ(target.Get(1)->x, 10.00025);
    EXPECT_EQ(target.Count(), 3);
}

TEST_F(KaCooListUpdateHelperTest, Step1OnNothingStillTellsBothLists)
{
    Watch();
    // Both change events are sent even when no point moved, so an observer cannot take the event
    // as proof of a change.
    EXPECT_EQ(helper.UpdateCooStep1(0, 0), 0);
    EXPECT_EQ(log, (Log{"update changed -", "target changed -"}));
}

TEST_F(KaCooListUpdateHelperTest, Step2AppliesTheDecisionsAndOrdersTheTargetById)
{
    // Point 7 goes in next to the first point, ahead of smaller ids, so the order checked at the
    // end can only come from step two.
    target.Insert(target.First(), new KaPoint(Named(7, 70, 0, 0, L"alt7")));
    target.Add(Named(5, 50, 0, 0, L"erste5"));
    target.Add(Named(5, 55, 0, 0, L"zweite5"));
    helper.GetMediumList()->Add(Named(1, 2, 4, 6, L"mittel1", 0.5));
    // The target has no point 4: the entry is used up without adding one.
    helper.GetMediumList()->Add(Named(4, 1, 1, 1, L"fehlt4"));
    helper.GetNewValueList()->Add(Named(2, 12, 1, 1, L"neu2", 0.5));
    helper.GetOldValueList()->Add(Named(3, 99, 99, 99, L"verworfen3"));
    helper.GetUpdateFailedList()->Add(Named(3, 99, 99, 99, L"verworfen3"));
    Watch();

    EXPECT_EQ(helper.UpdateCooStep2(), 1);

    // The mean and new-value lists lose their entries one by one, each with an event, while
    // replacing, dropping and ordering in the target end in a single change event.
    EXPECT_EQ(log, (Log{"mean removed mittel1", "mean removed fehlt4", "new removed neu2", "target changed -"}));
    // Of the two points numbered 5 only the first stays.
    EXPECT_EQ(Ids(target), (std::vector<unsigned int>{1, 2, 3, 5, 7}));
    const KaPoint* mean = target.First();
    EXPECT_EQ(mean->GetName(), L"alt1");
    EXPECT_EQ(mean->x, 1);
    EXPECT_EQ(mean->y, 2);
    EXPECT_EQ(mean->z, 3);
    // Both points had deviations of 0.5, so an average would give 0.5; step two resets them to 0.
    EXPECT_EQ(mean->dx, 0);
    const KaPoint* taken = target.Get(1);
    EXPECT_EQ(taken->GetName(), L"neu2");
    EXPECT_EQ(taken->x, 12);
    EXPECT_EQ(taken->dy, 0);
    EXPECT_EQ(target.Get(2)->GetName(), L"alt3");
    EXPECT_EQ(target.Get(2)->x, 20);
    EXPECT_EQ(target.Get(3)->GetName(), L"erste5");

    EXPECT_TRUE(helper.GetMediumList()->IsEmpty());
    EXPECT_TRUE(helper.GetNewValueList()->IsEmpty());
    EXPECT_EQ(helper.GetOldValueList()->Count(), 1);
    EXPECT_EQ(helper.GetUpdateFailedList()->Count(), 1);
}

TEST_F(KaCooListUpdateHelperTest, WithoutATargetNothingChanges)
{
    KaCooListUpdateHelper unbound;
    EXPECT_EQ(unbound.GetListToUpdate(), nullptr);
    unbound.GetUpdateList()->Add(Named(1, 1, 1, 1, L"x"));
    unbound.GetMediumList()->Add(Named(1, 1, 1, 1, L"x"));
    // The result -1 tells a missing target from a run with 0 failures.
    EXPECT_EQ(unbound.UpdateCooStep1(1, 0), -1);
    EXPECT_EQ(unbound.UpdateCooStep2(), -1);
    EXPECT_EQ(unbound.GetUpdateList()->Count(), 1);
    EXPECT_EQ(unbound.GetMediumList()->Count(), 1);
}

TEST_F(KaCooListUpdateHelperTest, ACopyHasItsOwnListsAndTheSameTarget)
{
    helper.GetUpdateList()->Add(Named(9, 1, 1, 1, L"neu9"));
    KaCooListUpdateHelper copy(helper);
    EXPECT_EQ(copy.GetListToUpdate(), &target);
    // This empties the copy's update list only, yet neu9 arrives in the target both helpers share.
    EXPECT_EQ(copy.UpdateCooStep1(0, 0), 0);
    EXPECT_EQ(helper.GetUpdateList()->Count(), 1);
    EXPECT_EQ(target.Last()->GetName(), L"neu9");

    KaPointList other;
    KaCooListUpdateHelper assigned(&other);
    // Assignment replaces the bound target too: the helper now points to target and no longer to
    // other.
    assigned = helper;
    EXPECT_EQ(assigned.GetListToUpdate(), &target);
    EXPECT_EQ(Ids(*assigned.GetUpdateList()), (std::vector<unsigned int>{9}));
    EXPECT_NE(assigned.GetUpdateList()->First(), helper.GetUpdateList()->First());
}

} // namespace
