/*
 * Checks a container that keeps point clouds in a linked list, together with their ids, a change
 * counter and a common bounding box. The tests fill it with small clouds, run one operation, and
 * compare return values, counter, box and single points. Operations on a group take a flag that
 * chooses between active clouds and the whole list, and its sense differs: true limits the
 * selection calls to active clouds, while Transform needs false for that. A listener attached to
 * the list shows which notifications get through. The last test needs no container and covers the
 * clamping of export settings.
 */
#include "core/geometry/KaAffinMap3d.h"
#include "core/pointcloud/KaPointCloudContainer.h"
#include "core/pointcloud/KaPointCloudExportParameter.h"
#include "core/points/KaPointList.h"
#include "tests/core/logging/LoggingTestSupport.h"

#include <gtest/gtest.h>

#include <ctime>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

// Hears the events of the notifier it is attached to.
class Listener : public KaObserver {
public:
    std::vector<std::int32_t> events;

protected:
    // Keeps just the event type, in order of arrival, so that a test can compare the whole
    // sequence without holding on to the event itself.
    void Notify(KaNotifyEvent* event) override { events.push_back(event->type); }
};

// Follows the Next links from First, so the ids come out in list order; an empty container gives
// an empty vector.
std::vector<unsigned int> Ids(KaPointCloudContainer& container)
{
    std::vector<unsigned int> ids;
    for (KaPointCloud* cloud = container.First(); cloud; cloud = cloud->Next())
        ids.push_back(cloud->GetId());
    return ids;
}

// Puts the points on the line (x, 2x, 3x), so the box and the order by z follow from the x values
// alone: x = 3 gives z = 9.
KaPointCloud* CloudWith(KaPointCloudContainer& container, std::initializer_list<double> xs)
{
    KaPointCloud* cloud = container.AddCloud();
    for (const double x : xs)
        cloud->AddPoint(KaScanPoint3d(x, 2 * x, 3 * x, 0));
    return cloud;
}

TEST(KaPointCloudContainer, AddedCloudsGetFreeIdsTimesAndTheObserver)
{
    KaPointCloudContainer container;
    Listener listener;
    listener.ChangeNotifyParent(&container.GetList());

    // The creation time is in whole seconds, so it is bracketed by a reading before and one after;
    // comparing for equality would fail when the clock ticks in between.
    const std::int64_t before = std::time(nullptr);
    KaPointCloud* first = container.AddCloud();
    EXPECT_GE(first->GetScanDataInfo().GetCreationTime(), before);
    EXPECT_LE(first->GetScanDataInfo().GetCreationTime(), std::time(nullptr));
    KaPointCloud* second = container.AddCloud(10, L"scan");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetName(), L"scan");
    EXPECT_GE(second->Points().capacity(), 10u);
    // The base applies to clouds added later: the two already there keep 1 and 2, the next one
    // gets 20 and the one after that 21.
    container.SetIdBase(20);
    container.AddCloud();
    EXPECT_EQ(Ids(container), (std::vector<unsigned int>{1, 2, 20}));
    EXPECT_EQ(container.GetChangeCounter(), 3);

    // The container observes only its newest cloud; what that cloud tells becomes a change of the list.
    listener.events.clear();
    first->NotifyChanged(nullptr, nullptr);
    EXPECT_TRUE(listener.events.empty());
    container.GetList().Last()->NotifyChanged(nullptr, nullptr);
    EXPECT_EQ(listener.events, (std::vector<std::int32_t>{KaNotifyEvent::Changed}));

    // This cloud is made outside and handed to the container, which returns the same pointer and
    // gives the cloud the next free id.
    auto* taken = new KaPointCloud();
    EXPECT_EQ(container.AddCloud(taken), taken);
    EXPECT_EQ(taken->GetId(), 21u);
    // The cast chooses between the overloads for a cloud and for a point list, since a bare
    // nullptr fits both. Null adds nothing, so the counter rises by one for the two calls
    // together, from 3 to 4.
    EXPECT_EQ(container.AddCloud(static_cast<KaPointCloud*>(nullptr)), nullptr);
    EXPECT_EQ(container.GetChangeCounter(), 4);
}

TEST(KaPointCloudContainer, ACloudTooLargeForMemoryIsReportedAndNotKept)
{
    const CapturedDebugOutput debug;
    KaPointCloudContainer container;
    // Half the range of size_t, counted in points of many bytes each, is more than any allocation
    // can give, so the failure does not depend on the machine.
    EXPECT_EQ(container.AddCloud(std::numeric_limits<std::size_t>::max() / 2, L"huge"), nullptr);
    EXPECT_EQ(container.First(), nullptr);
    ASSERT_EQ(debug.Writes().size(), 1u);
    // With start position 0, rfind can match only at the beginning, which makes this a test for
    // the prefix; the rest of the message stays free.
    EXPECT_EQ(debug.Writes()[0].rfind("Error Create Pointcloud: ", 0), 0u) << debug.Writes()[0];
}

TEST(KaPointCloudContainer, CloudFromAPointList)
{
    KaPointCloudContainer container;
    EXPECT_EQ(container.AddCloud(static_cast<const KaPointList*>(nullptr)), nullptr);

    KaPointList points;
    auto* p = new KaPoint(5, 1, 2, 3);
    p->dx = 0.25;
    p->vz = -1.0f;
    // The number of measurements expected below is 3, the low byte of 0x1203; the upper byte 0x12
    // must not turn up in the flags.
    p->SetImageCount(0x1203);
    p->SetColor(0x0A0B0C0D);
    points.Add(p);
    // The second point fixes the container's values: the centre's x is (1 + 5) / 2 = 3 and the
    // largest z is 7.
    points.Add(new KaPoint(6, 5, 6, 7));
    const std::int64_t before = std::time(nullptr);
    KaPointCloud* cloud = container.AddCloud(&points);
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->GetName(), L"Coo Cloud");
    ASSERT_EQ(cloud->Size(), 2u);
    const KaScanPoint3d& first = cloud->Points()[0];
    EXPECT_EQ(first.x, 1.0);
    EXPECT_EQ(first.sx, 0.25f);
    EXPECT_EQ(first.nz, -1.0f);
    EXPECT_EQ(first.GetNbrMeasurements(), 3);
    EXPECT_EQ(first.GetFlags(), 0);
    EXPECT_EQ(first.GetColorWord(), 0x0A0B0C0Du);
    const ScanDataInfo& info = cloud->GetScanDataInfo();
    for (const std::int64_t t : info.times)
        EXPECT_GE(t, before);
    EXPECT_DOUBLE_EQ(container.GetCenter().x(), 3);
    EXPECT_DOUBLE_EQ(container.GetBoundingBox().Zmax(), 7);
}

TEST(KaPointCloudContainer, DeleteCopyMoveAndDestroy)
{
    KaPointCloudContainer container;
    KaPointCloud* a = CloudWith(container, {1, 2});
    a->SetName(L"a");
    KaPointCloud* b = CloudWith(container, {3});
    b->SetName(L"b");
    // Size counts points, not clouds: 2 + 1 = 3. CopyTo below returns the number of clouds, 2.
    EXPECT_EQ(container.Size(), 3u);

    KaPointCloudContainer copies;
    EXPECT_EQ(container.CopyTo(copies), 2u);
    ASSERT_NE(copies.First(), nullptr);
    EXPECT_EQ(copies.First()->GetName(), L"Copy a");
    EXPECT_EQ(copies.First()->Next()->GetName(), L"Copy b");
    EXPECT_EQ(copies.Size(), 3u);
    EXPECT_EQ(copies.First()->GetCenter().GetCount(), 2);

    KaPointCloudContainer other;
    // Delete looks for the cloud in its own list and answers false for a stranger or for null, so
    // a pointer from another container is left alone.
    EXPECT_FALSE(other.Delete(a)) << "a cloud of another container";
    EXPECT_FALSE(container.Delete(nullptr));
    const std::int32_t changes = container.GetChangeCounter();
    EXPECT_TRUE(container.Delete(a));
    EXPECT_EQ(container.GetChangeCounter(), changes + 1);
    // Moving hands over the object itself: the other container's first cloud is the very pointer
    // b, and the source ends up empty.
    EXPECT_EQ(container.MoveTo(other), 1u);
    EXPECT_EQ(container.First(), nullptr);
    EXPECT_EQ(other.First(), b);
    // Nothing is asserted here; the notification just has to run through after the cloud has
    // changed its container.
    b->NotifyChanged(nullptr, nullptr);

    copies.Destroy();
    EXPECT_EQ(copies.First(), nullptr);
    EXPECT_FALSE(copies.GetBoundingBox().IsValid());
}

TEST(KaPointCloudContainer, SelectionAndDeletionOverActiveClouds)
{
    KaPointCloudContainer container;
    KaPointCloud* active = CloudWith(container, {1, 2, 3});
    KaPointCloud* inactive = CloudWith(container, {10, 20});
    inactive->SetActive(false);
    EXPECT_FALSE(container.HasSelectedPoints(true));
    EXPECT_FALSE(container.HasSelectedPoints(false));

    inactive->Points()[0].SetSelected(true);
    EXPECT_FALSE(container.HasSelectedPoints(true));
    EXPECT_TRUE(container.HasSelectedPoints(false));
    active->Points()[2].SetSelected(true);

    // The first deletion takes x = 3 from the active cloud and skips the selected point of the
    // inactive one. The box still reaches 20, because inactive clouds count for it.
    const std::int32_t changes = container.GetChangeCounter();
    EXPECT_EQ(container.DeleteSelectedPoints(true), 1u);
    EXPECT_EQ(container.GetChangeCounter(), changes + 1);
    EXPECT_EQ(inactive->Size(), 2u);
    EXPECT_DOUBLE_EQ(container.GetBoundingBox().Xmax(), 20);
    // Now x = 10 goes as well. What remains is 1, 2 and 20, so the box runs from 1 to 20.
    EXPECT_EQ(container.DeleteSelectedPoints(false), 1u);
    EXPECT_DOUBLE_EQ(container.GetBoundingBox().Xmax(), 20);
    EXPECT_DOUBLE_EQ(container.GetBoundingBox().Xmin(), 1);

    inactive->Points()[0].SetSelected(true);
    container.Deselect(true);
    EXPECT_TRUE(container.HasSelectedPoints(false));
    container.Deselect(false);
    EXPECT_FALSE(container.HasSelectedPoints(false));
}

TEST(KaPointCloudContainer, TransformAndSortOnlyTheActiveCloudsUnlessAllAreAsked)
{
    KaPointCloudContainer container;
    KaPointCloud* active = CloudWith(container, {3, 1, 2});
    KaPointCloud* inactive = CloudWith(container, {30, 10});
    inactive->SetActive(false);
    // Since z is 3x, ascending z puts x = 1 first in the active cloud; the inactive one keeps its
    // order 30, 10.
    container.ZSort(true);
    EXPECT_EQ(active->Points()[0].x, 1.0);
    EXPECT_EQ(inactive->Points()[0].x, 30.0);

    const KaAffinMap3d map = KaAffinMap3d::Translate(100, 0, 0);
    EXPECT_EQ(container.Transform(map, false), 1u);
    // The counter is no plain sum of calls: two clouds were added before this point, and still 1
    // is expected.
    EXPECT_EQ(container.GetChangeCounter(), 1);
    EXPECT_EQ(active->Points()[0].x, 101.0);
    EXPECT_EQ(inactive->Points()[0].x, 30.0);
    // The box joins the unmoved inactive cloud, from 10, with the moved active one, up to 3 + 100
    // = 103. After the second call the smallest x is 10 + 100 = 110.
    EXPECT_DOUBLE_EQ(container.GetBoundingBox().Xmin(), 10);
    EXPECT_DOUBLE_EQ(container.GetBoundingBox().Xmax(), 103);
    EXPECT_EQ(container.Transform(map, true), 2u);
    EXPECT_DOUBLE_EQ(container.GetBoundingBox().Xmin(), 110);

    active->SetActive(false);
    container.SetDirty();
    // With no active cloud there is nothing to map, so the result is 0 and the counter stays where
    // SetDirty left it.
    EXPECT_EQ(container.Transform(map, false), 0u);
    EXPECT_EQ(container.GetChangeCounter(), 2);
}

TEST(KaPointCloudContainer, RebuildFlagsSpreadToAllClouds)
{
    KaPointCloudContainer container;
    KaPointCloud* a = CloudWith(container, {1});
    KaPointCloud* b = CloudWith(container, {2});
    // New clouds start with the flag at 1, so both are cleared first; otherwise the spreading
    // could not be seen.
    a->SetRebuild(0);
    b->SetRebuild(0);
    container.CheckForRebuildDisplayLists();
    EXPECT_EQ(a->GetRebuild(), 0);
    b->SetRebuild(1);
    container.CheckForRebuildDisplayLists();
    EXPECT_EQ(a->GetRebuild(), 1);
}

TEST(KaPointCloudContainer, DebugCloudHasSixColourBands)
{
    KaPointCloudContainer container;
    container.CreateDebugPointCloud(1);
    EXPECT_EQ(container.First(), nullptr);
    container.CreateDebugPointCloud(0);
    ASSERT_NE(container.First(), nullptr);
    // 15300 is 255 columns times 60 rows: six bands of ten rows, starting at multiples of 11. The
    // last band starts at 55 and ends at 55 + 9 = 64, the largest y checked below.
    EXPECT_EQ(container.Size(), 15300u);
    std::set<std::pair<double, std::uint32_t>> seen;
    // One sample per band is enough: column x = 200 and the fifth row, y = 4, 15, 26 and so on.
    // The expected colour parts are 0xC8, which is 200, the x of that column.
    for (const KaScanPoint3d& p : container.First()->Points()) {
        if (p.x == 200 && p.y < 11 * 6 && static_cast<int>(p.y) % 11 == 4)
            seen.insert({p.y, p.GetColorWord()});
    }
    const std::set<std::pair<double, std::uint32_t>> expected = {
        {4, 0xC80000}, {15, 0x00C800}, {26, 0x0000C8}, {37, 0xC8C800}, {48, 0xC800C8}, {59, 0xC8C8C8}};
    EXPECT_EQ(seen, expected);
    EXPECT_DOUBLE_EQ(container.GetBoundingBox().Xmax(), 254);
    EXPECT_DOUBLE_EQ(container.GetBoundingBox().Ymax(), 64);
}

TEST(KaPointCloudContainer, DestroyingItTellsTheListsObservers)
{
    // The listener is declared outside the inner block so that it outlives the container; on
    // destruction it must hear Destroyed last and lose its parent pointer.
    Listener listener;
    {
        KaPointCloudContainer container;
        CloudWith(container, {1});
        listener.ChangeNotifyParent(&container.GetList());
    }
    ASSERT_FALSE(listener.events.empty());
    EXPECT_EQ(listener.events.back(), KaNotifyEvent::Destroyed);
    EXPECT_EQ(listener.GetNotifyParent(), nullptr);
}

TEST(KaPointCloudExportParameter, ValidationClamps)
{
    const KaPointCloudExportParameter fresh;
    EXPECT_EQ(fresh.lasMajorVersion, 1);
    EXPECT_EQ(fresh.lasMinorVersion, 4);
    EXPECT_EQ(fresh.lasPrecision, 3);
    EXPECT_EQ(fresh.e57Precision, 4);
    EXPECT_TRUE(fresh.flag1 && fresh.flag2 && fresh.flag3);

    struct Case {
        int major, minor, las, e57;
        int wantMinor, wantLas, wantE57;
    };
    // Out-of-range values go to the nearer limit: minor 7 becomes 4 and -3 becomes 0, precision 9
    // becomes 6 and -1 becomes 0. The last row lies inside the ranges and stays as it is. The
    // major version ends up as 1 in each row.
    const Case cases[] = {
        {2, 7, 9, -1, 4, 6, 0},
        {0, -3, -2, 12, 0, 0, 6},
        {1, 2, 5, 5, 2, 5, 5},
    };
    for (const Case& c : cases) {
        KaPointCloudExportParameter p;
        p.lasMajorVersion = c.major;
        p.lasMinorVersion = c.minor;
        p.lasPrecision = c.las;
        p.e57Precision = c.e57;
        p.Validate();
        EXPECT_EQ(p.lasMajorVersion, 1);
        EXPECT_EQ(p.lasMinorVersion, c.wantMinor);
        EXPECT_EQ(p.lasPrecision, c.wantLas);
        EXPECT_EQ(p.e57Precision, c.wantE57);
    }
}

} // namespace
