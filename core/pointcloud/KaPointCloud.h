#pragma once
// A named point cloud in a container's list: the points, an undo stack of deleted points, the bounding
// boxes and centres of all and of the selected points, the scan header and the display flags. Used from
// one thread.

#include "core/KasoExport.h"
#include "core/geometry/KaBoundingBox3d.h"
#include "core/geometry/KaCenterPoint3d.h"
#include "core/geometry/KaPoint3d.h"
#include "core/geometry/KaVector3d.h"
#include "core/objects/KaStandardNotifier.h"
#include "core/objects/TKaFlagListnode.h"
#include "core/pointcloud/KaScanPointArray.h"
#include "core/pointcloud/ScanDataInfo.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Ka3dSelectVolume;
class KaAffinMap3d;
class KaObserver;

class KASO_API KaPointCloud : public TKaFlagListnode<KaPointCloud> {
public:
    // Flag word bit.
    static constexpr int kActive = 2;

    // Active, rebuild flag set, viewpoint (0, 0, 0, 1).
    KaPointCloud();
    // Every field; the copied points have false colour 0, the notifier no observers.
    KaPointCloud(const KaPointCloud& other);
    KaPointCloud(KaPointCloud&& other) noexcept;
    KaPointCloud& operator=(const KaPointCloud& other);
    KaPointCloud& operator=(KaPointCloud&& other) noexcept;
    ~KaPointCloud() override;

    // Sends {changed, this cloud's notifier, data} to every observer but skip.
    virtual void NotifyChanged(void* data, KaObserver* skip);
    virtual const char* desc() const { return "KaPointCloud"; }
    KaStandardNotifier& GetNotifier() { return m_notifier; }

    // Appends a copy; extends box and centre, and the selection box and centre for a selected point.
    void AddPoint(const KaScanPoint3d& point);
    // Room for n more points; throws std::bad_alloc or std::length_error when there is none.
    void Reserve(std::size_t n);
    std::size_t Size() const { return m_points.size(); }
    // Appends copies of the other cloud's points; merges its centre, box and selection box into these.
    void Insert(const KaPointCloud& other);
    // Copies of the other cloud's points in place of these; takes its box and centre.
    void CopyFrom(const KaPointCloud& other);

    // The points, for readers and viewers. Whoever changes them rebuilds the boxes.
    KaScanPointArray& Points() { return m_points; }
    const KaScanPointArray& Points() const { return m_points; }

    // Selects every point inside the volume; the selection box and centre are rebuilt from all selected
    // points, which are counted.
    std::size_t SelectPoints(const Ka3dSelectVolume& volume);
    // Selected points get flag byte 0, the others 1; the selection box is rebuilt from the new selection.
    void InvertSelection();
    // Flag byte 0 everywhere; selection box and centre reset.
    void Deselect();
    bool HasSelectedPoints() const;

    // Moves the selected points, in order, onto the undo stack and removes them; the order of the rest
    // stays. Rebuilds box and centre. Returns the number removed (0: the undo stack is unchanged).
    std::size_t DeleteSelectedPoints();
    // Appends the points of the newest deletion, unselected, and rebuilds box and centre. False when there
    // is nothing to undo.
    bool UndoDelete();
    bool HasUndoData() const { return !m_undo.empty(); }
    std::size_t GetUndoCount() const { return m_undo.size(); }

    // Rebuild box and centre from all points or only the selected ones; a box that changed size (see
    // BoxChanged) sets the rebuild flag.
    void CalcCenterAndBoundingBox(bool onlySelected);
    // The same from the points mapped by map; false for an empty cloud.
    bool CalcCenterAndBoundingBox(const KaAffinMap3d& map, bool onlySelected);
    // Adds the mapped points to box and centre; meanNormal becomes the mean of the normals mapped by the
    // map's normal transformation. False for an empty cloud.
    bool CalcCenterAndBoundingBox(KaBoundingBox3d& box, KaCenterPoint3d& centre, KaVector3d& meanNormal,
                                  const KaAffinMap3d& map, bool onlySelected) const;
    // Extend box by the mapped points (all, or the selected ones); true when the cloud has points.
    bool UpdateBoundingBox(KaBoundingBox3d& box, const KaAffinMap3d& map, bool onlySelected) const;
    // Extends box by all mapped points and selectionBox by the selected ones; true when the cloud has
    // points.
    bool UpdateBoundingBoxes(KaBoundingBox3d& box, KaBoundingBox3d& selectionBox, const KaAffinMap3d& map) const;

    // Maps positions, normals (normal transformation, no translation) and the points on the undo stack;
    // rebuilds the boxes and centres; sets the rebuild flag. Returns true.
    bool Transform(const KaAffinMap3d& map);
    // Keeps the viewpoint; each normal becomes the unit vector from its point towards it.
    void EstimateNormals(const KaPoint3d& viewpoint);
    // Fits a plane through every n-th point (n = count / 35, at least 1) and gives every point its normal.
    // False with fewer than 36 points or when the fit fails.
    bool CalcEstimatedNormals();
    void CountNormals(std::size_t& withNormal, std::size_t& total) const;
    // By z; the order of equal z is unspecified.
    void ZSort(bool ascending);

    bool IsActive() const { return IsFlagSet(kActive) != 0; }
    void SetActive(bool active);

    const KaBoundingBox3d& GetBoundingBox() const { return m_box; }
    const KaCenterPoint3d& GetCenter() const { return m_center; }
    const KaBoundingBox3d& GetSelectionBox() const { return m_selectionBox; }
    const KaCenterPoint3d& GetSelectionCenter() const { return m_selectionCenter; }
    const KaPoint3d& GetViewpoint() const { return m_viewpoint; }
    ScanDataInfo& GetScanDataInfo() { return m_scanInfo; }
    const ScanDataInfo& GetScanDataInfo() const { return m_scanInfo; }
    // Copied and freed with the cloud, never filled by the library.
    std::vector<std::uint32_t>& GetValues() { return m_values; }

    // 1 when an import found no colour.
    std::int32_t GetNoColor() const { return m_noColor; }
    void SetNoColor(std::int32_t flag) { m_noColor = flag; }
    // 1 when the display data must be rebuilt; cleared by whoever rebuilds it.
    std::int32_t GetRebuild() const { return m_rebuild; }
    void SetRebuild(std::int32_t flag) { m_rebuild = flag; }
    std::int32_t GetCopiedWord() const { return m_copied; }
    void SetCopiedWord(std::int32_t word) { m_copied = word; }

    // A box changed unless both boxes are valid and no side length differs by more than 0.01 times the
    // larger of their largest side lengths.
    static bool BoxChanged(const KaBoundingBox3d& before, const KaBoundingBox3d& after);

private:
    // Box and centre of all points (or only the selected ones) from scratch; the box change test applies.
    void RebuildBox(bool onlySelected);
    // Selection box and centre from the selected points.
    void RebuildSelectionBox();

    KaStandardNotifier m_notifier;
    KaScanPointArray m_points;
    std::vector<KaScanPointArray> m_undo;
    KaBoundingBox3d m_box;
    KaCenterPoint3d m_center;
    KaBoundingBox3d m_selectionBox;
    KaCenterPoint3d m_selectionCenter;
    std::vector<std::uint32_t> m_values;
    KaPoint3d m_viewpoint;
    ScanDataInfo m_scanInfo;
    std::int32_t m_noColor = 0;
    std::int32_t m_rebuild = 1;
    std::int32_t m_copied = 0;
};
