#include "core/points/KaCooListUpdateHelper.h"

#include "core/objects/KaObserver.h"
#include "core/objects/KaNotifyEvent.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

KaPoint Point(unsigned id, double x, double y, double z, const wchar_t* name = L"")
{
    KaPoint p(id, x, y, z);
    p.SetName(name);
    return p;
}

std::vector<unsigned> Ids(const KaPointList& list)
{
    std::vector<unsigned> ids;
    for (KaPoint* p = list.First(); p; p = p->Next())
        ids.push_back(p->GetId());
    return ids;
}

// Counts the change events of one list.
struct EventCount : LinkHdl {
    explicit EventCount(KaPointList& list)
    {
        observer.SetLink(Link(this, &EventCount::Count));
        list.AddObserver(&observer);
    }
    std::int32_t Count(void* event)
    {
        types.push_back(static_cast<KaNotifyEvent*>(event)->type);
        return 0;
    }
    std::vector<std::int32_t> types;
    KaObserver observer;
};

class UpdateHelper : public testing::Test {
protected:
    UpdateHelper()
    {
        target.Add(Point(3, 1, 2, 3, L"alt"));
        target.Add(Point(1, 10, 20, 30));
        helper.SetListToUpdate(&target);
    }
    KaPoint* Stored(unsigned id) { return target.Find(id); }

    KaPointList target;
    KaCooListUpdateHelper helper;
};

TEST_F(UpdateHelper, StepOneTakesNewAndIdenticalPointsAndSetsConflictsAside)
{
    EventCount targetEvents(target);
    EventCount updateEvents(*helper.GetUpdateList());
    helper.GetUpdateList()->Add(Point(3, 1, 2, 3, L"neu"));
    helper.GetUpdateList()->Add(Point(1, 10.001, 20, 30));
    helper.GetUpdateList()->Add(Point(9, 5, 5, 5));
    updateEvents.types.clear();

    EXPECT_EQ(helper.UpdateCooStep1(0.0, 0), 1);
    EXPECT_EQ(Ids(target), (std::vector<unsigned>{3, 1, 9}));
    EXPECT_EQ(Stored(3)->GetName(), L"neu") << "a point at the same place replaces the stored one";
    EXPECT_EQ(Stored(1)->x, 10) << "a conflict leaves the stored point";
    ASSERT_EQ(helper.GetUpdateFailedList()->Count(), 1);
    const KaPoint* conflict = helper.GetUpdateFailedList()->First();
    EXPECT_NEAR(conflict->dx, -0.001, 1e-12) << "stored minus received";
    EXPECT_EQ(conflict->dy, 0);
    EXPECT_TRUE(helper.GetUpdateList()->IsEmpty());
    EXPECT_EQ(targetEvents.types, std::vector<std::int32_t>{KaNotifyEvent::Changed});
    EXPECT_EQ(updateEvents.types, std::vector<std::int32_t>{KaNotifyEvent::Changed});
}

TEST_F(UpdateHelper, StepOneWithTheMeanAveragesWithinTheTolerance)
{
    helper.GetUpdateList()->Add(Point(1, 10.002, 20, 30, L"anders"));
    EXPECT_EQ(helper.UpdateCooStep1(0.01, 1), 0);
    EXPECT_NEAR(Stored(1)->x, 10.001, 1e-12);
    EXPECT_EQ(Stored(1)->GetName(), L"") << "the stored point keeps its name";
}

TEST_F(UpdateHelper, StepsWithoutATargetChangeNothing)
{
    KaCooListUpdateHelper none;
    none.GetUpdateList()->Add(Point(1, 0, 0, 0));
    EXPECT_EQ(none.UpdateCooStep1(0.0, 0), -1);
    EXPECT_EQ(none.GetUpdateList()->Count(), 1);
    EXPECT_EQ(none.UpdateCooStep2(), -1);
    EventCount targetEvents(target);
    EXPECT_EQ(helper.UpdateCooStep1(0.0, 0), 0) << "an empty update list";
    EXPECT_EQ(targetEvents.types.size(), 1u);
}

TEST_F(UpdateHelper, StepTwoAppliesTheDecisionsAndOrdersByIdKeepingTwins)
{
    target.Add(Point(2, 7, 7, 7, L"erster"));
    target.Add(Point(2, 8, 8, 8, L"zweiter"));
    helper.GetMediumList()->Add(Point(3, 3, 4, 5));
    KaPoint fresh = Point(1, 11, 21, 31, L"neu");
    fresh.dx = 0.5;
    helper.GetNewValueList()->Add(fresh);
    helper.GetOldValueList()->Add(Point(2, 0, 0, 0));
    helper.GetMediumList()->Add(Point(99, 0, 0, 0));

    EXPECT_EQ(helper.UpdateCooStep2(), 1);
    EXPECT_EQ(Ids(target), (std::vector<unsigned>{1, 2, 2, 3}));
    EXPECT_EQ(Stored(3)->x, 2);
    EXPECT_EQ(Stored(3)->z, 4);
    EXPECT_EQ(Stored(3)->GetName(), L"alt");
    EXPECT_EQ(Stored(1)->GetName(), L"neu");
    EXPECT_EQ(Stored(1)->dx, 0);
    EXPECT_EQ(Stored(2)->x, 7) << "the old-value decision keeps the stored point";
    EXPECT_EQ(target.First()->Next()->Next()->GetName(), L"zweiter") << "a second point of one id stays";
    EXPECT_TRUE(helper.GetMediumList()->IsEmpty());
    EXPECT_EQ(helper.GetOldValueList()->Count(), 1);
}

} // namespace
