/*
 * Checks a single point cloud: its points, the boxes and centres derived from them, selection,
 * deletion with undo, mapping, normals, sorting, copying and notification. The clouds come mostly
 * from small generators whose coordinates make the expected numbers easy to work out. Points
 * changed directly through Points() do not pass through AddPoint, so the tests then call an
 * operation that recalculates before they look at a box. The last test leaves the cloud and checks
 * the allocator behind large point arrays.
 */
#include "core/geometry/Ka3dSelectVolume.h"
#include "core/geometry/KaAffinMap3d.h"
#include "core/objects/KaObserver.h"
#include "core/pointcloud/KaPointCloud.h"
#include "core/pointcloud/KaScanPointArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

namespace {

// A column over the rectangle [x0, x1] × [y0, y1]: its four side planes face inwards.
Ka3dSelectVolume Column(double x0, double x1, double y0, double y1)
{
    Ka3dSelectVolume volume;
    // Each row is a plane a, b, c, d, and a point is inside where ax + by + cz + d is not
    // negative. For x from 2 to 4, the point x = 3 gives 3 - 2 = 1 and 4 - 3 = 1, while x = 5
    // gives -1 on the second side. With c = 0 the height does not matter.
    const double sides[4][4] = {{1, 0, 0, -x0}, {-1, 0, 0, x1}, {0, 1, 0, -y0}, {0, -1, 0, y1}};
    for (int i = 0; i < 4; ++i) {
        volume.Side(i).A() = sides[i][0];
        volume.Side(i).B() = sides[i][1];
        volume.Side(i).C() = sides[i][2];
        volume.Side(i).D() = sides[i][3];
    }
    volume.StartPyramid();
    return volume;
}

// Points (i, 10 i, 100 i) for i = 0 ... n - 1, the colour word i.
KaPointCloud Line(int n)
{
    KaPointCloud cloud;
    // The three coordinates differ by factors of ten, so swapped axes show up in any box or
    // centre.
    for (int i = 0; i < n; ++i)
        cloud.AddPoint(KaScanPoint3d(i, 10.0 * i, 100.0 * i, static_cast<std::uint32_t>(i)));
    return cloud;
}

std::vector<double> Xs(const KaPointCloud& cloud)
{
    std::vector<double> xs;
    for (const KaScanPoint3d& p : cloud.Points())
        xs.push_back(p.x);
    return xs;
}

// Takes the smallest corner first and then the largest, in the argument order of the box's own
// constructor.
void ExpectBox(const KaBoundingBox3d& box, double x0, double y0, double z0, double x1, double y1, double z1)
{
    EXPECT_DOUBLE_EQ(box.Xmin(), x0);
    EXPECT_DOUBLE_EQ(box.Ymin(), y0);
    EXPECT_DOUBLE_EQ(box.Zmin(), z0);
    EXPECT_DOUBLE_EQ(box.Xmax(), x1);
    EXPECT_DOUBLE_EQ(box.Ymax(), y1);
    EXPECT_DOUBLE_EQ(box.Zmax(), z1);
}

TEST(KaPointCloud, AddingPointsGrowsBoxesAndCentres)
{
    KaPointCloud cloud;
    EXPECT_TRUE(cloud.IsActive());
    EXPECT_EQ(cloud.GetRebuild(), 1);
    EXPECT_STREQ(cloud.desc(), "KaPointCloud");
    cloud.AddPoint(KaScanPoint3d(0, 0, 0, 0));
    // The point is selected before it is added, so AddPoint has to extend the selection box and
    // centre along with those of the whole cloud.
    KaScanPoint3d selected(4, 8, -2, 0);
    selected.SetSelected(true);
    cloud.AddPoint(selected);
    EXPECT_EQ(cloud.Size(), 2u);
    ExpectBox(cloud.GetBoundingBox(), 0, 0, -2, 4, 8, 0);
    EXPECT_DOUBLE_EQ(cloud.GetCenter().x(), 2);
    EXPECT_DOUBLE_EQ(cloud.GetCenter().y(), 4);
    EXPECT_EQ(cloud.GetCenter().GetCount(), 2);
    ExpectBox(cloud.GetSelectionBox(), 4, 8, -2, 4, 8, -2);
    EXPECT_EQ(cloud.GetSelectionCenter().GetCount(), 1);
}

TEST(KaPointCloud, SelectsInvertsAndDeselects)
{
    KaPointCloud cloud = Line(10);
    // Set directly on the point, so the selection box learns of it when SelectPoints recalculates.
    cloud.Points()[9].SetSelected(true);
    // x in [2, 4]: three new points, and the one selected before counts too.
    EXPECT_EQ(cloud.SelectPoints(Column(2, 4, -1000, 1000)), 4u);
    ExpectBox(cloud.GetSelectionBox(), 2, 20, 200, 9, 90, 900);
    // The mean of the selected x values, 18 / 4 = 4.5; the point selected earlier weighs as much
    // as the new ones.
    EXPECT_DOUBLE_EQ(cloud.GetSelectionCenter().x(), (2 + 3 + 4 + 9) / 4.0);
    EXPECT_TRUE(cloud.HasSelectedPoints());

    // Extra bits are put into the flags, once without and once with the selection bit. Inverting
    // writes plain 0 or 1, so 0x80 ends as 0 and 0x81 as 1 after two rounds; the selection
    // returns, the other bits do not.
    cloud.Points()[0].SetFlags(0x80);
    cloud.Points()[2].SetFlags(0x81);
    cloud.InvertSelection();
    cloud.InvertSelection();
    std::vector<int> flags;
    for (const KaScanPoint3d& p : cloud.Points())
        flags.push_back(p.GetFlags());
    EXPECT_EQ(flags, (std::vector<int>{0, 0, 1, 1, 1, 0, 0, 0, 0, 1}));
    ExpectBox(cloud.GetSelectionBox(), 2, 20, 200, 9, 90, 900);

    // A third inversion selects the points 0, 1, 5, 6, 7 and 8, which explains the count of 6 and
    // the box up to 8.
    cloud.InvertSelection();
    ExpectBox(cloud.GetSelectionBox(), 0, 0, 0, 8, 80, 800);
    EXPECT_EQ(cloud.GetSelectionCenter().GetCount(), 6);

    cloud.Deselect();
    EXPECT_FALSE(cloud.HasSelectedPoints());
    EXPECT_FALSE(cloud.GetSelectionBox().IsValid());
}

TEST(KaPointCloud, DeletionsAreUndoneLastFirstAndComeBackUnselectedAtTheEnd)
{
    KaPointCloud cloud = Line(6);
    // Deleting without a selection returns 0 and leaves no undo entry, so a later undo cannot hit
    // an empty step.
    EXPECT_EQ(cloud.DeleteSelectedPoints(), 0u);
    EXPECT_FALSE(cloud.HasUndoData());

    cloud.Points()[1].SetSelected(true);
    cloud.Points()[4].SetSelected(true);
    EXPECT_EQ(cloud.DeleteSelectedPoints(), 2u);
    // The remaining points keep their order, and the box still runs from 0 to 5 because neither
    // end was deleted.
    EXPECT_EQ(Xs(cloud), (std::vector<double>{0, 2, 3, 5}));
    EXPECT_FALSE(cloud.GetSelectionBox().IsValid());
    ExpectBox(cloud.GetBoundingBox(), 0, 0, 0, 5, 50, 500);

    // After the first deletion index 0 is still x = 0; removing it moves the lower end of the box
    // to 2.
    cloud.Points()[0].SetSelected(true);
    EXPECT_EQ(cloud.DeleteSelectedPoints(), 1u);
    // Nothing selected: no new undo entry.
    EXPECT_EQ(cloud.DeleteSelectedPoints(), 0u);
    EXPECT_EQ(cloud.GetUndoCount(), 2u);
    ExpectBox(cloud.GetBoundingBox(), 2, 20, 200, 5, 50, 500);

    // The latest deletion comes back first: 0 is appended, then 1 and 4 together. The old
    // positions are not restored, so indices taken before a deletion no longer fit after an undo.
    ASSERT_TRUE(cloud.UndoDelete());
    EXPECT_EQ(Xs(cloud), (std::vector<double>{2, 3, 5, 0}));
    ASSERT_TRUE(cloud.UndoDelete());
    EXPECT_EQ(Xs(cloud), (std::vector<double>{2, 3, 5, 0, 1, 4}));
    // Both entries are used up, so a third undo reports false and changes nothing.
    EXPECT_FALSE(cloud.UndoDelete());
    EXPECT_FALSE(cloud.HasSelectedPoints());
    ExpectBox(cloud.GetBoundingBox(), 0, 0, 0, 5, 50, 500);
    EXPECT_EQ(cloud.GetCenter().GetCount(), 6);
}

TEST(KaPointCloud, BoxChangeOnlyBeyondOnePercent)
{
    const KaBoundingBox3d box(0, 0, 0, 100, 50, 10);
    struct Case {
        KaBoundingBox3d other;
        bool changed;
    };
    // What counts is the size of the boxes, not their place: the second row is shifted by 5 along
    // each axis and is still no change. An invalid box is a change.
    const Case cases[] = {
        {KaBoundingBox3d(0, 0, 0, 100, 50, 10), false},
        {KaBoundingBox3d(5, 5, 5, 105, 55, 15), false},  // moved, same size
        {KaBoundingBox3d(0, 0, 0, 101, 50, 10), false},  // 1 of 101
        {KaBoundingBox3d(0, 0, 0, 100, 51.5, 10), true}, // 1.5 of 100
        {KaBoundingBox3d(), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KaPointCloud::BoxChanged(box, c.other), c.changed) << c.other.Xmax() << " " << c.other.Ymax();
    // Two invalid boxes count as changed too, although they are alike; a cloud without a box
    // therefore never passes as up to date.
    EXPECT_TRUE(KaPointCloud::BoxChanged(KaBoundingBox3d(), KaBoundingBox3d()));
}

TEST(KaPointCloud, RebuildFlagFollowsTheBoxChangeTest)
{
    KaPointCloud cloud = Line(101);
    // A new cloud starts with the flag at 1, so it is cleared first; calculating the same box
    // again must leave it at 0.
    cloud.SetRebuild(0);
    cloud.CalcCenterAndBoundingBox(false);
    EXPECT_EQ(cloud.GetRebuild(), 0);
    // One point of 101 gone at the end: the box shrinks by 1 %, which is no change.
    cloud.Points()[100].SetSelected(true);
    cloud.DeleteSelectedPoints();
    EXPECT_EQ(cloud.GetRebuild(), 0);
    // Two more points off the end shrink the z extent from 9900 to 9700, about 2 %, which is
    // enough to set the flag.
    cloud.Points()[99].SetSelected(true);
    cloud.Points()[98].SetSelected(true);
    cloud.DeleteSelectedPoints();
    EXPECT_EQ(cloud.GetRebuild(), 1);
    cloud.SetRebuild(0);
    // With true the box is taken over the selected points alone, and the deletions before have
    // left none selected.
    cloud.CalcCenterAndBoundingBox(true);
    EXPECT_EQ(cloud.GetRebuild(), 1) << "no point is selected: the box became empty";
}

TEST(KaPointCloud, TransformMapsPointsNormalsAndTheUndoStack)
{
    KaPointCloud cloud = Line(3);
    cloud.Points()[0].SetNormVector(1, 0, 0);
    // This point goes onto the undo stack before the mapping, to show later that deleted points
    // are mapped as well.
    cloud.Points()[2].SetSelected(true);
    cloud.DeleteSelectedPoints();
    cloud.Points()[1].SetSelected(true);
    cloud.SetRebuild(0);

    // Scale x by 2, then move by (1, 2, 3).
    const KaAffinMap3d map = KaAffinMap3d::Translate(1, 2, 3) * KaAffinMap3d::Scale(2, 1, 1);
    EXPECT_TRUE(cloud.Transform(map));
    EXPECT_EQ(cloud.GetRebuild(), 1);
    // The point (1, 10, 100) becomes (2 * 1 + 1, 10 + 2, 100 + 3) = (3, 12, 103); moving first and
    // scaling afterwards would give x = 4.
    EXPECT_DOUBLE_EQ(cloud.Points()[1].x, 3);
    EXPECT_DOUBLE_EQ(cloud.Points()[1].y, 12);
    EXPECT_DOUBLE_EQ(cloud.Points()[1].z, 103);
    // The normal's map is the inverse transpose without the translation.
    EXPECT_FLOAT_EQ(cloud.Points()[0].nx, 0.5f);
    // The mapped normal is not brought back to length one: halving x leaves (0.5, 0, 0).
    EXPECT_FLOAT_EQ(cloud.Points()[0].ny, 0);
    ExpectBox(cloud.GetBoundingBox(), 1, 2, 3, 3, 12, 103);
    ExpectBox(cloud.GetSelectionBox(), 3, 12, 103, 3, 12, 103);

    // The deleted point (2, 20, 200) returns as (2 * 2 + 1, 22, 203). Had the stack been left out,
    // it would come back at its old place beside the moved cloud.
    ASSERT_TRUE(cloud.UndoDelete());
    EXPECT_DOUBLE_EQ(cloud.Points()[2].x, 5);
    EXPECT_DOUBLE_EQ(cloud.Points()[2].z, 203);
}

TEST(KaPointCloud, MappedBoxesLeaveTheCloudAsItIs)
{
    KaPointCloud cloud = Line(4);
    cloud.Points()[3].SetSelected(true);
    // One normal of length 2 among four points: the mean expected below is 2 / 4 = 0.5, so points
    // without a normal count in the divisor.
    cloud.Points()[1].SetNormVector(0, 0, 2);
    const KaAffinMap3d map = KaAffinMap3d::Translate(10, 0, 0);

    KaBoundingBox3d box, selection;
    KaCenterPoint3d centre;
    KaVector3d normal;
    ASSERT_TRUE(cloud.CalcCenterAndBoundingBox(box, centre, normal, map, false));
    ExpectBox(box, 10, 0, 0, 13, 30, 300);
    // The mean of 0, 1, 2 and 3 is 1.5, and the shift by 10 makes it 11.5.
    EXPECT_DOUBLE_EQ(centre.x(), 11.5);
    EXPECT_DOUBLE_EQ(normal.z(), 0.5);
    ASSERT_TRUE(cloud.UpdateBoundingBoxes(box, selection, map));
    ExpectBox(selection, 13, 30, 300, 13, 30, 300);
    KaBoundingBox3d selectedOnly;
    ASSERT_TRUE(cloud.UpdateBoundingBox(selectedOnly, map, true));
    ExpectBox(selectedOnly, 13, 30, 300, 13, 30, 300);
    // The calls so far wrote to the variables passed in; the cloud's own box still has the
    // unmapped values.
    ExpectBox(cloud.GetBoundingBox(), 0, 0, 0, 3, 30, 300);

    // This overload has no output arguments and stores its result in the cloud, so the cloud's own
    // box now covers just the mapped selected point.
    ASSERT_TRUE(cloud.CalcCenterAndBoundingBox(map, true));
    ExpectBox(cloud.GetBoundingBox(), 13, 30, 300, 13, 30, 300);

    // Without points there is nothing to measure, and the three calls say so by returning false.
    KaPointCloud empty;
    EXPECT_FALSE(empty.CalcCenterAndBoundingBox(map, false));
    EXPECT_FALSE(empty.CalcCenterAndBoundingBox(box, centre, normal, map, false));
    EXPECT_FALSE(empty.UpdateBoundingBox(box, map, false));
}

TEST(KaPointCloud, NormalsTowardsTheViewpointAndCounted)
{
    KaPointCloud cloud = Line(3);
    cloud.EstimateNormals(KaPoint3d(0, 0, 0));
    EXPECT_DOUBLE_EQ(cloud.GetViewpoint().x(), 0);
    EXPECT_FALSE(cloud.Points()[0].HasNormVector()) << "the point at the viewpoint has no direction";
    const KaScanPoint3d& p = cloud.Points()[1];
    // Point 1 is (1, 10, 100), at a distance of about 100.5 from the origin. Its normal points
    // back to the viewpoint and has length one, hence the minus signs and nz of about -0.995.
    const double length = std::sqrt(1.0 + 100.0 + 10000.0);
    EXPECT_FLOAT_EQ(p.nx, static_cast<float>(-1 / length));
    EXPECT_FLOAT_EQ(p.nz, static_cast<float>(-100 / length));
    std::size_t with = 0, total = 0;
    // The point at the viewpoint stays without a normal, so 2 of 3 are counted.
    cloud.CountNormals(with, total);
    EXPECT_EQ(with, 2u);
    EXPECT_EQ(total, 3u);
}

// n points on the plane z = 0 (a grid of rows of 7), and a last point at height h.
KaPointCloud Plane(int n, double h)
{
    KaPointCloud cloud;
    for (int i = 0; i < n - 1; ++i)
        cloud.AddPoint(KaScanPoint3d(i % 7, i / 7, 0, 0));
    cloud.AddPoint(KaScanPoint3d(3, 3, h, 0));
    return cloud;
}

TEST(KaPointCloud, EstimatedNormalsNeedThirtySixPoints)
{
    // One point below the limit: the call is refused and writes no normals.
    KaPointCloud few = Plane(35, 0);
    EXPECT_FALSE(few.CalcEstimatedNormals());
    EXPECT_FALSE(few.Points()[0].HasNormVector());

    KaPointCloud flat = Plane(36, 0);
    ASSERT_TRUE(flat.CalcEstimatedNormals());
    // A plane has two opposite normals and the sign is not laid down, so the absolute value is
    // compared.
    for (const KaScanPoint3d& p : flat.Points())
        EXPECT_FLOAT_EQ(std::fabs(p.nz), 1.0f);

    // With 36 points every point is in the fit, the last one too, which tilts the plane.
    KaPointCloud raised = Plane(36, 5);
    ASSERT_TRUE(raised.CalcEstimatedNormals());
    EXPECT_LT(std::fabs(raised.Points()[0].nz), 0.9999f);
    // With 70 points every second one is: the raised last point (index 69) is not.
    KaPointCloud sparse = Plane(70, 5);
    ASSERT_TRUE(sparse.CalcEstimatedNormals());
    EXPECT_FLOAT_EQ(std::fabs(sparse.Points()[0].nz), 1.0f);
}

TEST(KaPointCloud, ZSortBothWays)
{
    KaPointCloud cloud;
    for (const double z : {3.0, -1.0, 7.0, 0.5})
        cloud.AddPoint(KaScanPoint3d(0, 0, z, 0));
    // True sorts with the lowest z first and false with the highest first.
    cloud.ZSort(true);
    EXPECT_EQ(cloud.Points().front().z, -1.0);
    EXPECT_EQ(cloud.Points().back().z, 7.0);
    cloud.ZSort(false);
    EXPECT_EQ(cloud.Points().front().z, 7.0);
    EXPECT_EQ(cloud.Points().back().z, -1.0);
}

TEST(KaPointCloud, CopiesMovesAndMerges)
{
    KaPointCloud cloud = Line(3);
    cloud.SetName(L"scan");
    cloud.SetId(4);
    cloud.SetActive(false);
    cloud.SetNoColor(1);
    cloud.GetScanDataInfo().value = 17;
    cloud.GetValues().push_back(99);
    cloud.Points()[1].SetSelected(true);
    cloud.DeleteSelectedPoints();
    // The false colour tells copying from moving: a copy starts with 0, while a moved cloud keeps
    // it.
    cloud.Points()[0].SetFalseColor(0xABCDEF);

    const KaPointCloud copy(cloud);
    EXPECT_EQ(copy.GetName(), L"scan");
    EXPECT_EQ(copy.GetId(), 4u);
    EXPECT_FALSE(copy.IsActive());
    EXPECT_EQ(copy.GetNoColor(), 1);
    EXPECT_EQ(copy.GetScanDataInfo().value, 17);
    EXPECT_EQ(copy.GetUndoCount(), 1u);
    EXPECT_EQ(Xs(copy), (std::vector<double>{0, 2}));
    EXPECT_EQ(copy.Points()[0].GetFalseColor(), 0u);

    KaPointCloud moved(std::move(cloud));
    EXPECT_EQ(moved.Points()[0].GetFalseColor(), 0xABCDEFu);
    EXPECT_EQ(moved.GetUndoCount(), 1u);
    KaPointCloud target;
    // Move assignment has to take the undo stack along as well, not just the points.
    target = std::move(moved);
    EXPECT_EQ(target.GetUndoCount(), 1u);
    EXPECT_EQ(target.Size(), 2u);

    KaPointCloud other = Line(2);
    // Insert appends the other cloud's points and brings centre and box up to date, while CopyFrom
    // below replaces what was there.
    other.Insert(copy);
    EXPECT_EQ(Xs(other), (std::vector<double>{0, 1, 0, 2}));
    EXPECT_EQ(other.GetCenter().GetCount(), 4);
    ExpectBox(other.GetBoundingBox(), 0, 0, 0, 2, 20, 200);
    other.CopyFrom(copy);
    EXPECT_EQ(Xs(other), (std::vector<double>{0, 2}));
    EXPECT_EQ(other.GetCenter().GetCount(), 2);
}

TEST(KaPointCloud, OtherModulesGrowAndCopyTheArrayOfPoints)
{
    // Several megabytes: the array lives in huge pages where the system has them.
    KaPointCloud cloud;
    cloud.Points().resize(100000, KaScanPoint3d(1, 2, 3, 4));
    // One more element than the array was sized for, so it may have to grow; the checks on the
    // copy show that old and new points survived.
    cloud.Points().push_back(KaScanPoint3d(5, 6, 7, 8));
    const KaScanPointArray copy = cloud.Points();
    ASSERT_EQ(copy.size(), 100001u);
    EXPECT_EQ(copy[99999].GetColorWord(), 4u);
    EXPECT_EQ(copy.back().z, 7.0);
    // The array was filled without AddPoint, so box and centre have to be calculated before they
    // are compared.
    cloud.CalcCenterAndBoundingBox(false);
    EXPECT_DOUBLE_EQ(cloud.GetBoundingBox().Xmax(), 5);
    EXPECT_EQ(cloud.GetCenter().GetCount(), 100001);
}

TEST(KaPointCloud, NotifiesEveryObserverButTheOneToSkip)
{
    // Counts the calls and keeps the item pointer, which shows that the data given to
    // NotifyChanged reaches the observer unchanged.
    struct Counter : KaObserver {
        int heard = 0;
        void* item = nullptr;
        void Notify(KaNotifyEvent* event) override
        {
            ++heard;
            item = event->item;
            EXPECT_EQ(event->type, KaNotifyEvent::Changed);
        }
    } first, second;
    KaPointCloud cloud;
    first.ChangeNotifyParent(&cloud.GetNotifier());
    second.ChangeNotifyParent(&cloud.GetNotifier());
    int data = 0;
    // The second argument names the observer to leave out, so that the originator of a change need
    // not hear its own message.
    cloud.NotifyChanged(&data, &second);
    EXPECT_EQ(first.heard, 1);
    EXPECT_EQ(first.item, &data);
    EXPECT_EQ(second.heard, 0);
}

} // namespace

// A point array larger than the memory the machine can still give is refused at once (std::bad_alloc, which the
// imports answer with error 8), not granted and then ended by the system when its pages are written.
TEST(KaScanPointArray, ABlockBeyondTheMemoryLeftIsRefusedAtOnce)
{
    const std::uint64_t available = kapointcloud::AvailableMemory();
    ASSERT_GT(available, 0u);
    // More than is left by an eighth of all memory; the system alone would grant it and fail on writing.
    std::ifstream info("/proc/meminfo");
    // Reads word by word up to the label; the next word is then the total in kilobytes. If the
    // file cannot be read, the total stays 0 and the request equals what is available.
    std::string field;
    std::uint64_t totalKb = 0;
    while (info >> field && field != "MemTotal:") {
    }
    info >> totalKb;
    // Kilobytes times 1024 are bytes, and an eighth of them is added: with 16 GiB in total the
    // request is 2 GiB above what is available.
    const std::uint64_t request = available + totalKb * 1024 / 8;
    void* block = nullptr;
    EXPECT_THROW(block = kapointcloud::AllocateLarge(static_cast<std::size_t>(request)), std::bad_alloc);
    // Reached with a block only when the expected exception did not come; the memory is then given
    // back, so that a failed test does not hold on to it.
    if (block)
        kapointcloud::FreeLarge(block, static_cast<std::size_t>(request));
    // What is left is granted.
    void* small = kapointcloud::AllocateLarge(std::size_t{8} << 20);
    EXPECT_NE(small, nullptr);
    kapointcloud::FreeLarge(small, std::size_t{8} << 20);
}
