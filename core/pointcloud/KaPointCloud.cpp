/*
 * Keeps a cloud's points together with the boxes and centres derived from them. Adding or
 * inserting points extends these values, while deleting, undoing and mapping compute them from
 * scratch through BoxAndCentre, which gathers points in blocks. Each deletion that removes
 * something becomes one array on m_undo, and Transform maps those arrays too. A rebuilt m_box
 * whose size changed sets m_rebuild, which tells the display to refresh; changes of the selection
 * alone leave that flag as it is.
 */
#include "core/pointcloud/KaPointCloud.h"

#include "core/geometry/Ka3dSelectVolume.h"
#include "core/geometry/KaAffinMap3d.h"
#include "core/geometry/KaCalcPlane.h"
#include "core/logging/KaProfiler.h"
#include "core/objects/KaNotifyEvent.h"
#include "core/points/KaPointList.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace {

constexpr double kSameSize = 0.01;

// Box and centre of a run of points; the running mean is merged once per block of points, so that it
// divides once per block rather than once per point.
class BoxAndCentre {
public:
    // Box and centre are extended, not reset, so a caller that wants them from scratch resets them
    // first. Both must outlive this object.
    BoxAndCentre(KaBoundingBox3d& box, KaCenterPoint3d& centre) : m_box(box), m_centre(centre) {}
    // Merges the last, partly filled block. Until then the centre lacks those points, which is why
    // callers that go on working put the object in a scope of its own.
    ~BoxAndCentre() { Flush(); }
    // A copy would merge the same pending sums a second time.
    BoxAndCentre(const BoxAndCentre&) = delete;
    BoxAndCentre& operator=(const BoxAndCentre&) = delete;

    void Add(double x, double y, double z)
    {
        // The box is current after every point; only the centre waits for the block to fill.
        m_box.Update(x, y, z);
        m_x += x;
        m_y += y;
        m_z += z;
        if (++m_count == kBlock)
            Flush();
    }

private:
    // 10000 points are merged as blocks of 4096, 4096 and 1808.
    static constexpr std::int32_t kBlock = 4096;

    void Flush()
    {
        // Nothing is pending when the number of points is 0 or a multiple of kBlock; the divisions
        // below would then be by zero.
        if (m_count == 0)
            return;
        // The block's mean goes in with its number of points as weight: 3 points with an x sum of
        // 30 count as x = 10, three times.
        m_centre.Add(m_x / m_count, m_y / m_count, m_z / m_count, m_count);
        m_x = m_y = m_z = 0;
        m_count = 0;
    }

    KaBoundingBox3d& m_box;
    KaCenterPoint3d& m_centre;
    double m_x = 0, m_y = 0, m_z = 0;
    std::int32_t m_count = 0;
};

void ResetCentre(KaCenterPoint3d& centre)
{
    centre.Reset(0, 0, 0);
}

// The map applied to the point's position with its own w.
void MapPosition(const KaAffinMap3d& m, double& x, double& y, double& z, double w)
{
    // x, y and z are input and output, so the old values are kept; otherwise the second row would
    // already use the new x.
    const double px = x, py = y, pz = z;
    // w scales the translation column: 1 applies it whole, 0 leaves it out. The map's fourth row
    // is not used and w itself stays as it is.
    x = m[0][0] * px + m[0][1] * py + m[0][2] * pz + m[0][3] * w;
    y = m[1][0] * px + m[1][1] * py + m[1][2] * pz + m[1][3] * w;
    z = m[2][0] * px + m[2][1] * py + m[2][2] * pz + m[2][3] * w;
}

// Calls f(point, x, y, z) with the mapped position of every point (every selected one).
template <class F>
void ForEachMapped(const KaScanPointArray& points, const KaAffinMap3d& map, bool onlySelected, F&& f)
{
    for (const KaScanPoint3d& p : points) {
        if (onlySelected && !p.IsSelected())
            continue;
        // Works on copies, so the cloud's own points stay unmapped.
        double x = p.x, y = p.y, z = p.z;
        MapPosition(map, x, y, z, p.w);
        f(p, x, y, z);
    }
}

void MapPoint(const KaAffinMap3d& map, const KaAffinMap3d& normalMap, KaScanPoint3d& p)
{
    MapPosition(map, p.x, p.y, p.z, p.w);
    normalMap.InplaceTransform(p.nx, p.ny, p.nz);
}

} // namespace

KaPointCloud::KaPointCloud()
{
    SetFlag(kActive);
}

KaPointCloud::KaPointCloud(const KaPointCloud& other) = default;

// The new cloud starts with a fresh notifier, so observers of the source are not taken over. Boxes
// and centres are copied, so the source keeps its old ones although its points have been moved
// out.
KaPointCloud::KaPointCloud(KaPointCloud&& other) noexcept
    : TKaFlagListnode<KaPointCloud>(other), m_notifier(), m_points(std::move(other.m_points)),
      m_undo(std::move(other.m_undo)), m_box(other.m_box), m_center(other.m_center),
      m_selectionBox(other.m_selectionBox), m_selectionCenter(other.m_selectionCenter),
      m_values(std::move(other.m_values)), m_viewpoint(other.m_viewpoint), m_scanInfo(other.m_scanInfo),
      m_noColor(other.m_noColor), m_rebuild(other.m_rebuild), m_copied(other.m_copied)
{
}

KaPointCloud& KaPointCloud::operator=(const KaPointCloud& other) = default;

KaPointCloud& KaPointCloud::operator=(KaPointCloud&& other) noexcept
{
    // Without this test the arrays would be moved onto themselves. The notifier is not assigned
    // below, so this cloud keeps its own observers.
    if (&other == this)
        return *this;
    TKaFlagListnode<KaPointCloud>::operator=(other);
    m_points = std::move(other.m_points);
    m_undo = std::move(other.m_undo);
    m_box = other.m_box;
    m_center = other.m_center;
    m_selectionBox = other.m_selectionBox;
    m_selectionCenter = other.m_selectionCenter;
    m_values = std::move(other.m_values);
    m_viewpoint = other.m_viewpoint;
    m_scanInfo = other.m_scanInfo;
    m_noColor = other.m_noColor;
    m_rebuild = other.m_rebuild;
    m_copied = other.m_copied;
    return *this;
}

KaPointCloud::~KaPointCloud() = default;

void KaPointCloud::NotifyChanged(void* data, KaObserver* skip)
{
    // The event lives on the stack, so observers must not keep its address beyond the call.
    KaNotifyEvent event;
    event.type = KaNotifyEvent::Changed;
    event.notifier = &m_notifier;
    event.item = data;
    m_notifier.NotifyObservers(&event, skip);
}

void KaPointCloud::AddPoint(const KaScanPoint3d& point)
{
    m_points.push_back(point);
    m_box.Update(point.x, point.y, point.z);
    m_center.Add(point.x, point.y, point.z, 1);
    if (point.IsSelected()) {
        m_selectionBox.Update(point.x, point.y, point.z);
        m_selectionCenter.Add(point.x, point.y, point.z, 1);
    }
}

void KaPointCloud::Reserve(std::size_t n)
{
    // Subtracting from max_size avoids the overflow that size() + n could have with a huge n.
    if (n > m_points.max_size() - m_points.size())
        throw std::length_error("point cloud too large");
    m_points.reserve(m_points.size() + n);
}

void KaPointCloud::Insert(const KaPointCloud& other)
{
    m_points.insert(m_points.end(), other.m_points.begin(), other.m_points.end());
    // The other cloud's stored centre and boxes are merged without a pass over its points, so they
    // must be current there.
    m_center.Add(other.m_center);
    m_box.Union(other.m_box);
    m_selectionBox.Union(other.m_selectionBox);
}

void KaPointCloud::CopyFrom(const KaPointCloud& other)
{
    if (&other == this)
        return;
    m_points = other.m_points;
    m_box = other.m_box;
    m_center = other.m_center;
}

std::size_t KaPointCloud::SelectPoints(const Ka3dSelectVolume& volume)
{
    m_selectionBox.Reset();
    ResetCentre(m_selectionCenter);
    std::size_t selected = 0;
    BoxAndCentre selection(m_selectionBox, m_selectionCenter);
    for (KaScanPoint3d& p : m_points) {
        // The flag is only set here, so selections add up: with 5 points selected before and 3
        // others inside the volume, the result is 8. Call Deselect first for a fresh selection.
        if (volume.IsInSelectRange(p.x, p.y, p.z))
            p.SetSelected(true);
        if (p.IsSelected()) {
            selection.Add(p.x, p.y, p.z);
            ++selected;
        }
    }
    return selected;
}

void KaPointCloud::InvertSelection()
{
    for (KaScanPoint3d& p : m_points)
        p.SetSelected(!p.IsSelected());
    RebuildSelectionBox();
}

void KaPointCloud::Deselect()
{
    // Clears the whole flag byte, not just the selection.
    for (KaScanPoint3d& p : m_points)
        p.SetFlags(0);
    m_selectionBox.Reset();
    ResetCentre(m_selectionCenter);
}

bool KaPointCloud::HasSelectedPoints() const
{
    return std::any_of(m_points.begin(), m_points.end(), [](const KaScanPoint3d& p) { return p.IsSelected(); });
}

std::size_t KaPointCloud::DeleteSelectedPoints()
{
    // An empty cloud returns early, with boxes, centres and undo stack untouched.
    if (m_points.empty())
        return 0;
    const std::size_t before = m_points.size();
    KaScanPointArray deleted;
    // The points are copied and put on the undo stack before any is erased, so running out of
    // memory on the way leaves m_points as it was.
    for (const KaScanPoint3d& p : m_points) {
        if (p.IsSelected())
            deleted.push_back(p);
    }
    // An empty entry would give UndoDelete a step that restores nothing.
    if (!deleted.empty()) {
        m_undo.push_back(std::move(deleted));
        std::erase_if(m_points, [](const KaScanPoint3d& p) { return p.IsSelected(); });
    }
    // No selected point is left after the erasure, so a reset is enough and no new pass is needed.
    m_selectionBox.Reset();
    ResetCentre(m_selectionCenter);
    RebuildBox(false);
    return before - m_points.size();
}

bool KaPointCloud::UndoDelete()
{
    if (m_undo.empty())
        return false;
    // Refers to the entry on the stack, so the entry can be popped only after its points have been
    // inserted.
    KaScanPointArray& restored = m_undo.back();
    // The points were stored while selected. Without this they would come back selected, outside
    // the selection box.
    for (KaScanPoint3d& p : restored)
        p.SetFlags(0);
    // Restored points go to the end, not to their old places: deleting 2 and 4 from 1 2 3 4 5 and
    // undoing it gives 1 3 5 2 4.
    m_points.insert(m_points.end(), std::make_move_iterator(restored.begin()),
                    std::make_move_iterator(restored.end()));
    m_undo.pop_back();
    RebuildBox(false);
    return true;
}

void KaPointCloud::CalcCenterAndBoundingBox(bool onlySelected)
{
    RebuildBox(onlySelected);
}

bool KaPointCloud::CalcCenterAndBoundingBox(const KaAffinMap3d& map, bool onlySelected)
{
    if (m_points.empty())
        return false;
    // The old box has to be copied before the reset, for the comparison at the end.
    const KaBoundingBox3d before = m_box;
    // From here m_box and m_center describe the mapped positions, although the points themselves
    // do not move.
    m_box.Reset();
    ResetCentre(m_center);
    {
        BoxAndCentre all(m_box, m_center);
        ForEachMapped(m_points, map, onlySelected, [&all](const KaScanPoint3d&, double x, double y, double z) {
            all.Add(x, y, z);
        });
    }
    if (BoxChanged(before, m_box))
        m_rebuild = 1;
    return true;
}

bool KaPointCloud::CalcCenterAndBoundingBox(KaBoundingBox3d& box, KaCenterPoint3d& centre, KaVector3d& meanNormal,
                                            const KaAffinMap3d& map, bool onlySelected) const
{
    if (m_points.empty())
        return false;
    const KaAffinMap3d normalMap = KaAffinMap3d::NormalTransformMap(map);
    double nx = 0, ny = 0, nz = 0;
    std::size_t count = 0;
    {
        // The caller's box and centre are not reset, so several clouds can be gathered into the
        // same pair.
        BoxAndCentre all(box, centre);
        ForEachMapped(m_points, map, onlySelected, [&](const KaScanPoint3d& p, double x, double y, double z) {
            all.Add(x, y, z);
            const KaVector3d n = normalMap.Transform(p.nx, p.ny, p.nz);
            nx += n.x();
            ny += n.y();
            nz += n.z();
            ++count;
        });
    }
    // The mean is not brought to unit length: normals (0, 0, 1) and (0, 0, -1) average to zero.
    // With no matching point the count is 0 and the division is skipped.
    meanNormal = count ? KaVector3d(nx / count, ny / count, nz / count) : KaVector3d();
    return true;
}

bool KaPointCloud::UpdateBoundingBox(KaBoundingBox3d& box, const KaAffinMap3d& map, bool onlySelected) const
{
    ForEachMapped(m_points, map, onlySelected,
                  [&box](const KaScanPoint3d&, double x, double y, double z) { box.Update(x, y, z); });
    // Also true when onlySelected matched no point and box is unchanged.
    return !m_points.empty();
}

bool KaPointCloud::UpdateBoundingBoxes(KaBoundingBox3d& box, KaBoundingBox3d& selectionBox,
                                       const KaAffinMap3d& map) const
{
    // Passes false to visit every point, so that one pass serves both boxes.
    ForEachMapped(m_points, map, false, [&](const KaScanPoint3d& p, double x, double y, double z) {
        box.Update(x, y, z);
        if (p.IsSelected())
            selectionBox.Update(x, y, z);
    });
    return !m_points.empty();
}

bool KaPointCloud::Transform(const KaAffinMap3d& map)
{
    // Computed once, since it is the same for every point and undo entry.
    const KaAffinMap3d normalMap = KaAffinMap3d::NormalTransformMap(map);
    for (KaScanPoint3d& p : m_points)
        MapPoint(map, normalMap, p);
    // Deleted points move along; otherwise a later undo would bring them back at their old
    // position.
    for (KaScanPointArray& entry : m_undo) {
        for (KaScanPoint3d& p : entry)
            MapPoint(map, normalMap, p);
    }
    m_box.Reset();
    ResetCentre(m_center);
    {
        BoxAndCentre all(m_box, m_center);
        for (const KaScanPoint3d& p : m_points)
            all.Add(p.x, p.y, p.z);
    }
    RebuildSelectionBox();
    // Set without the size test, because a pure shift keeps the box size and would go unnoticed.
    m_rebuild = 1;
    return true;
}

void KaPointCloud::EstimateNormals(const KaPoint3d& viewpoint)
{
    const KaProfiler profiler("EstimateNormals");
    m_viewpoint = viewpoint;
    for (KaScanPoint3d& p : m_points) {
        // With the viewpoint at (0, 0, 10), the point (0, 3, 6) has the difference (0, -3, 4),
        // length 5 and normal (0, -0.6, 0.8).
        const double dx = viewpoint.x() - p.x, dy = viewpoint.y() - p.y, dz = viewpoint.z() - p.z;
        const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
        // A point exactly at the viewpoint has no direction, and dividing by its length would be a
        // division by zero.
        if (length > 0)
            p.SetNormVector(static_cast<float>(dx / length), static_cast<float>(dy / length),
                            static_cast<float>(dz / length));
        else
            p.SetNormVector(0, 0, 0);
    }
}

bool KaPointCloud::CalcEstimatedNormals()
{
    const KaProfiler profiler("KaPointCloud::CalcEstimatedNormals");
    constexpr std::size_t kMinPoints = 36;
    if (m_points.size() < kMinPoints)
        return false;
    // Keeps the sample between 35 and 69 points: 1000 points give step 28 and 36 samples, 69
    // points give step 1 and all 69.
    const std::size_t step = std::max<std::size_t>(m_points.size() / 35, 1);
    KaPointList sample;
    unsigned int id = 1;
    for (std::size_t i = 0; i < m_points.size(); i += step) {
        const KaScanPoint3d& p = m_points[i];
        sample.Add(new KaPoint(id++, p.x, p.y, p.z));
    }
    KaCalcPlane fit;
    // A failed fit returns before any normal is written, so the old ones stay.
    if (!fit.CalcPlaneFromFilteredPoints(&sample, false, true))
        return false;
    const KaPlane& plane = fit.GetPlane();
    const float a = static_cast<float>(plane.A()), b = static_cast<float>(plane.B()),
                c = static_cast<float>(plane.C());
    for (KaScanPoint3d& p : m_points)
        p.SetNormVector(a, b, c);
    return true;
}

void KaPointCloud::CountNormals(std::size_t& withNormal, std::size_t& total) const
{
    total = m_points.size();
    withNormal = static_cast<std::size_t>(
        std::count_if(m_points.begin(), m_points.end(), [](const KaScanPoint3d& p) { return p.HasNormVector(); }));
}

void KaPointCloud::ZSort(bool ascending)
{
    // Sorts in place, so indexes taken earlier refer to other points afterwards. Boxes and centres
    // do not depend on the order.
    if (ascending)
        std::sort(m_points.begin(), m_points.end(), [](const auto& a, const auto& b) { return a.z < b.z; });
    else
        std::sort(m_points.begin(), m_points.end(), [](const auto& a, const auto& b) { return a.z > b.z; });
}

void KaPointCloud::SetActive(bool active)
{
    if (active)
        SetFlag(kActive);
    else
        ClearFlag(kActive);
}

bool KaPointCloud::BoxChanged(const KaBoundingBox3d& before, const KaBoundingBox3d& after)
{
    // Only sizes count, so a box that merely moved is unchanged. With a largest side of 200, a
    // side may differ by 2.
    return !before.SameSize(after, kSameSize);
}

void KaPointCloud::RebuildBox(bool onlySelected)
{
    const KaBoundingBox3d before = m_box;
    // With onlySelected, m_box and m_center then cover just the selected points; the selection box
    // is a separate member and is not touched.
    m_box.Reset();
    ResetCentre(m_center);
    {
        BoxAndCentre all(m_box, m_center);
        for (const KaScanPoint3d& p : m_points) {
            if (!onlySelected || p.IsSelected())
                all.Add(p.x, p.y, p.z);
        }
    }
    // The flag is only set here and never cleared, so an earlier request to rebuild is kept.
    if (BoxChanged(before, m_box))
        m_rebuild = 1;
}

void KaPointCloud::RebuildSelectionBox()
{
    m_selectionBox.Reset();
    ResetCentre(m_selectionCenter);
    // Its destructor completes the selection centre when the function returns.
    BoxAndCentre selection(m_selectionBox, m_selectionCenter);
    for (const KaScanPoint3d& p : m_points) {
        if (p.IsSelected())
            selection.Add(p.x, p.y, p.z);
    }
}
