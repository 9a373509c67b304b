/*
 * Keeps the clouds of a container together with a joined box, a joined centre and a change
 * counter. New clouds come from AddCloud(), which the overloads taking a count or a point list
 * build on, while the overload taking a cloud adopts an existing one. Adding an empty cloud does
 * not touch the box and centre, so code that fills a cloud calls UpdateCenterAndBox afterwards.
 * JoinClouds does the cheaper rebuild from the boxes the clouds already have.
 */
#include "core/pointcloud/KaPointCloudContainer.h"

#include "core/geometry/KaAffinMap3d.h"
#include "core/logging/KaDebugOutput.h"
#include "core/points/KaPointList.h"

#include <ctime>
#include <memory>
#include <new>
#include <stdexcept>

namespace {

// Columns of the test cloud; the colour of each from the value x.
constexpr int kDebugColumns = 255;
constexpr int kDebugRows = 10;
// One more than kDebugRows, which leaves a free row between bands: band 0 covers y 0 to 9, band 1
// covers 11 to 20.
constexpr int kDebugBandGap = 11;

// Red lands in the lowest byte, so Rgb(1, 2, 3) gives 0x030201. Each part must lie in 0 to 255, or
// its bits run into the neighbouring colour.
std::uint32_t Rgb(int red, int green, int blue)
{
    return static_cast<std::uint32_t>(red) | static_cast<std::uint32_t>(green) << 8
           | static_cast<std::uint32_t>(blue) << 16;
}

std::int64_t Now()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

} // namespace

KaPointCloudContainer::KaPointCloudContainer() = default;

KaPointCloudContainer::~KaPointCloudContainer() = default;

void KaPointCloudContainer::Notify(KaNotifyEvent* /*event*/)
{
    // The event is not looked at; the list's observers learn that something changed, not what.
    m_clouds.NotifyChanged(nullptr, nullptr);
}

KaPointCloud* KaPointCloudContainer::AddCloud()
{
    auto cloud = std::make_unique<KaPointCloud>();
    cloud->GetScanDataInfo().SetCreationTime(Now());
    cloud->SetId(m_clouds.GetFreeId(m_idBase));
    // The unique_ptr gives up the cloud here, and from now on the list owns it.
    KaPointCloud* added = m_clouds.Add(cloud.release());
    // Has to follow Add, because the check walks the list and must see the new cloud.
    CheckForRebuildDisplayLists();
    ++m_changes;
    ChangeNotifyParent(&added->GetNotifier());
    return added;
}

KaPointCloud* KaPointCloudContainer::AddCloud(std::size_t count, const std::wstring& name)
{
    KaPointCloud* cloud = AddCloud();
    cloud->GetScanDataInfo().SetCreationTime(Now());
    cloud->SetName(name);
    // Reserve can throw for lack of memory or for a count beyond the array's limit; both end here.
    // The cloud is already in the list by then, so Delete takes it out again, and the change
    // counter has moved by 2. An exception from AddCloud() itself lies outside the try and reaches
    // the caller.
    try {
        cloud->Reserve(count);
    } catch (const std::exception&) {
        dbgprintf("Error Create Pointcloud: %zu", count);
        Delete(cloud);
        return nullptr;
    }
    return cloud;
}

KaPointCloud* KaPointCloudContainer::AddCloud(KaPointCloud* cloud)
{
    if (!cloud)
        return nullptr;
    // The id the cloud brings along is replaced, since it may already be in use in this list. Its
    // creation time is kept, and the container does not start observing it.
    cloud->SetId(m_clouds.GetFreeId(m_idBase));
    m_clouds.Add(cloud);
    CheckForRebuildDisplayLists();
    ++m_changes;
    return cloud;
}

KaPointCloud* KaPointCloudContainer::AddCloud(const KaPointList* points)
{
    if (!points)
        return nullptr;
    const std::size_t count = static_cast<std::size_t>(points->Count());
    // Declared outside the try so that the handler can remove a half-filled cloud. It is still
    // null when AddCloud() itself throws, which Delete accepts.
    KaPointCloud* cloud = nullptr;
    try {
        cloud = AddCloud();
        cloud->SetName(L"Coo Cloud");
        cloud->Reserve(count);
        cloud->GetScanDataInfo().SetImportStart(Now());
        for (const KaPoint* p = points->First(); p; p = p->NextConst())
            cloud->AddPoint(KaScanPoint3d(*p));
        cloud->GetScanDataInfo().SetImportEnd(Now());
    } catch (const std::exception&) {
        dbgprintf("Error Create Pointcloud COO: %zu", count);
        Delete(cloud);
        return nullptr;
    }
    UpdateCenterAndBox(cloud);
    return cloud;
}

bool KaPointCloudContainer::Delete(KaPointCloud* cloud)
{
    // The membership check comes first, so that a cloud of another container is refused and not
    // freed here.
    if (!cloud || !m_clouds.Exist(cloud))
        return false;
    delete m_clouds.Subtract(cloud);
    ++m_changes;
    return true;
}

void KaPointCloudContainer::Destroy()
{
    m_clouds.Destroy();
    m_box.Reset();
    m_center.Reset(0, 0, 0);
}

// Expects other to be a different container, because the copies are appended to other's list while
// this one is being walked.
std::size_t KaPointCloudContainer::CopyTo(KaPointCloudContainer& other) const
{
    std::size_t copied = 0;
    for (const KaPointCloud* cloud = m_clouds.First(); cloud; cloud = cloud->NextConst()) {
        KaPointCloud* copy = other.AddCloud();
        copy->SetName(L"Copy " + cloud->GetName());
        copy->CopyFrom(*cloud);
        ++copied;
    }
    return copied;
}

std::size_t KaPointCloudContainer::MoveTo(KaPointCloudContainer& other)
{
    std::size_t moved = 0;
    while (KaPointCloud* cloud = m_clouds.SubtractFirst()) {
        // The container may still be observing the cloud that leaves. Without this its Notify
        // would go on hearing of changes in a cloud that now belongs to other.
        if (GetNotifyParent() == &cloud->GetNotifier())
            RemoveFromNotifyParent();
        other.AddCloud(cloud);
        ++moved;
    }
    return moved;
}

std::size_t KaPointCloudContainer::Size() const
{
    std::size_t total = 0;
    for (const KaPointCloud* cloud = m_clouds.First(); cloud; cloud = cloud->NextConst())
        total += cloud->Size();
    return total;
}

void KaPointCloudContainer::Deselect(bool onlyActive)
{
    for (KaPointCloud* cloud = m_clouds.First(); cloud; cloud = cloud->Next()) {
        if (!onlyActive || cloud->IsActive())
            cloud->Deselect();
    }
}

// The counter goes by clouds and the result by points: clouds losing 5, 3 and 0 points give a
// result of 8 and move the counter by 2.
std::size_t KaPointCloudContainer::DeleteSelectedPoints(bool onlyActive)
{
    std::size_t deleted = 0;
    for (KaPointCloud* cloud = m_clouds.First(); cloud; cloud = cloud->Next()) {
        if (onlyActive && !cloud->IsActive())
            continue;
        const std::size_t n = cloud->DeleteSelectedPoints();
        if (n > 0)
            ++m_changes;
        deleted += n;
    }
    CheckForRebuildDisplayLists();
    // Starts from a reset box, since a union can only grow and would never shrink after points are
    // gone.
    JoinClouds();
    return deleted;
}

void KaPointCloudContainer::ZSort(bool ascending)
{
    for (KaPointCloud* cloud = m_clouds.First(); cloud; cloud = cloud->Next()) {
        if (cloud->IsActive())
            cloud->ZSort(ascending);
    }
}

bool KaPointCloudContainer::HasSelectedPoints(bool onlyActive) const
{
    for (const KaPointCloud* cloud = m_clouds.First(); cloud; cloud = cloud->NextConst()) {
        if ((!onlyActive || cloud->IsActive()) && cloud->HasSelectedPoints())
            return true;
    }
    return false;
}

std::size_t KaPointCloudContainer::Transform(const KaAffinMap3d& map, bool all)
{
    std::size_t transformed = 0;
    for (KaPointCloud* cloud = m_clouds.First(); cloud; cloud = cloud->Next()) {
        if (all || cloud->IsActive()) {
            cloud->Transform(map);
            ++transformed;
        }
    }
    // With no cloud transformed, the counter, the box and the centre stay as they were.
    if (transformed == 0)
        return 0;
    JoinClouds();
    m_changes = 1;
    return transformed;
}

// The branch for a cloud only adds to what is there, so it suits a cloud that has not been joined
// yet and whose own box is up to date. The null branch starts over and goes through the points of
// each cloud, which costs more but depends on no earlier state.
void KaPointCloudContainer::UpdateCenterAndBox(KaPointCloud* cloud)
{
    if (cloud) {
        m_box.Union(cloud->GetBoundingBox());
        m_center.Add(cloud->GetCenter());
    } else {
        m_box.Reset();
        m_center.Reset(0, 0, 0);
        for (KaPointCloud* c = m_clouds.First(); c; c = c->Next()) {
            c->CalcCenterAndBoundingBox(false);
            m_box.Union(c->GetBoundingBox());
            m_center.Add(c->GetCenter());
        }
    }
    CheckForRebuildDisplayLists();
}

// Does not recalculate the clouds; their own boxes and centres must be current before the call.
void KaPointCloudContainer::JoinClouds()
{
    m_box.Reset();
    m_center.Reset(0, 0, 0);
    for (const KaPointCloud* cloud = m_clouds.First(); cloud; cloud = cloud->NextConst()) {
        m_box.Union(cloud->GetBoundingBox());
        m_center.Add(cloud->GetCenter());
    }
}

void KaPointCloudContainer::CheckForRebuildDisplayLists()
{
    bool any = false;
    // The first pass stops at the first cloud that needs a rebuild; only then does a second pass
    // mark the whole list. An empty list leaves any false.
    for (const KaPointCloud* cloud = m_clouds.First(); cloud && !any; cloud = cloud->NextConst())
        any = cloud->GetRebuild() != 0;
    if (!any)
        return;
    for (KaPointCloud* cloud = m_clouds.First(); cloud; cloud = cloud->Next())
        cloud->SetRebuild(1);
}

void KaPointCloudContainer::CreateDebugPointCloud(int flag)
{
    if (flag != 0)
        return;
    KaPointCloud* cloud = AddCloud();
    // Room for 255 * 10 * 6 = 15300 points, so the loops below add them without growing the array.
    cloud->Reserve(static_cast<std::size_t>(kDebugColumns) * kDebugRows * 6);
    for (int x = 0; x < kDebugColumns; ++x) {
        // One colour per band for this column; x ends at 254 and so fits a colour byte.
        const std::uint32_t colours[6] = {Rgb(0, 0, x), Rgb(0, x, 0), Rgb(x, 0, 0),
                                          Rgb(0, x, x), Rgb(x, 0, x), Rgb(x, x, x)};
        for (int row = 0; row < kDebugRows; ++row) {
            // The y value is row + band * 11, so row 3 of band 2 lies at y = 25.
            for (int band = 0; band < 6; ++band)
                cloud->AddPoint(KaScanPoint3d(x, row + band * kDebugBandGap, 0, colours[band]));
        }
    }
    UpdateCenterAndBox(nullptr);
}
