#pragma once
// The point clouds of a document: the list of clouds with the box and centre of all of them, a counter of
// changes since the last reading or writing of the container's own file, and the readers and the writer
// of point-cloud files. Used from one thread.

#include "core/KasoExport.h"
#include "core/geometry/KaBoundingBox3d.h"
#include "core/geometry/KaCenterPoint3d.h"
#include "core/objects/KaObserver.h"
#include "core/pointcloud/KaPointCloudList.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

class KaAffinMap3d;
class KaPointList;
class KaTextLines;
struct KaPointCloudReadResult;

class KASO_API KaPointCloudContainer : public KaObserver {
public:
    KaPointCloudContainer();
    // Deletes the clouds; the list's observers hear that it is destroyed.
    ~KaPointCloudContainer() override;
    KaPointCloudContainer(const KaPointCloudContainer&) = delete;
    KaPointCloudContainer& operator=(const KaPointCloudContainer&) = delete;

    // An empty cloud with the creation time and the next free id (from the id base), appended; the
    // container observes it (and no longer the cloud it observed before). Change counter + 1.
    KaPointCloud* AddCloud();
    // AddCloud() with the name and room for count points; null (and the debug line "Error Create
    // Pointcloud: %d") when there is no memory for them.
    KaPointCloud* AddCloud(std::size_t count, const std::wstring& name);
    // Takes the cloud over: next free id, appended, change counter + 1. Null is ignored.
    KaPointCloud* AddCloud(KaPointCloud* cloud);
    // A cloud "Coo Cloud" of the list's points, joined into the container's box and centre; null for a
    // null list, and (with the debug line "Error Create Pointcloud COO: %d") when memory runs out.
    KaPointCloud* AddCloud(const KaPointList* points);

    // Removes and deletes a cloud of this container; change counter + 1. False for null or a cloud that
    // is not here.
    bool Delete(KaPointCloud* cloud);
    // Deletes every cloud; box and centre reset.
    void Destroy();
    // Adds a copy of each cloud, named "Copy " + its name, to other; returns their number.
    std::size_t CopyTo(KaPointCloudContainer& other) const;
    // Hands every cloud over to other, from the front; returns their number.
    std::size_t MoveTo(KaPointCloudContainer& other);

    KaPointCloud* First() const { return m_clouds.First(); }
    KaPointCloudList& GetList() { return m_clouds; }
    // Total number of points.
    std::size_t Size() const;

    void Deselect(bool onlyActive);
    // Deletes the selected points of every (active) cloud; change counter + 1 for each cloud that lost
    // points; rebuilds the box and centre. Returns the number of points deleted.
    std::size_t DeleteSelectedPoints(bool onlyActive);
    // Sorts the active clouds by z.
    void ZSort(bool ascending);
    bool HasSelectedPoints(bool onlyActive) const;
    // Transforms the active clouds, or all; when any was, rebuilds box and centre and sets the change
    // counter to 1. Returns the number transformed.
    std::size_t Transform(const KaAffinMap3d& map, bool all);

    // With a cloud: joins its box and centre into the container's. With null: rebuilds each cloud's box and
    // centre and joins them into the reset container's. Checks the rebuild flags either way.
    void UpdateCenterAndBox(KaPointCloud* cloud);
    // When any cloud must rebuild its display data, all must.
    void CheckForRebuildDisplayLists();
    void SetDirty() { ++m_changes; }
    std::int32_t GetChangeCounter() const { return m_changes; }
    const KaBoundingBox3d& GetBoundingBox() const { return m_box; }
    const KaCenterPoint3d& GetCenter() const { return m_center; }
    std::uint32_t GetIdBase() const { return m_idBase; }
    void SetIdBase(std::uint32_t base) { m_idBase = base; }

    // flag 0: adds a test cloud of 255 × 10 × 6 points coloured in shades of blue, green, red, cyan,
    // magenta and grey. Other flags add nothing.
    void CreateDebugPointCloud(int flag);

    // The own file (".kaptc"), written aside and then put in place of the old one: 1, and the change
    // counter 0; 0 when it cannot be created or written.
    int Write(const std::wstring& path);
    int Write(const wchar_t* path);
    // Reads the clouds of an own file into the container; ids are renumbered 1, 2, ... over all clouds.
    // False when the file is missing, empty or no own file of version 2 or later, or the container holds
    // no cloud afterwards.
    bool Read(const std::wstring& path, KaPointCloudReadResult& result);
    bool Read(const wchar_t* path, KaPointCloudReadResult& result);
    // Imports, each into a new cloud named after the file. The result's error: 3 for a null path or a LAS
    // or LAZ file that cannot be read (logged, level 1, with the reason: "damaged: ..." or "not supported:
    // ..."; a damaged file keeps the points it holds, "damaged: holds N of M points", and one that holds
    // none leaves no cloud), 4 for an empty LAS/LAZ path, 8 when memory runs out, else the error of opening
    // the file (2 not found, 5 no access or no regular file, 206 name too long, 31 other; logged, level 1).
    // Only regular files are opened: a folder, pipe or device is refused at once. Points of a LAS or LAZ file
    // outside the bounds its header gives are kept, and their number is logged once (level 2).
    bool ReadPtsFile(const std::wstring& path, KaPointCloudReadResult& result);
    bool ReadPtsFile(const wchar_t* path, KaPointCloudReadResult& result);
    bool ReadXYZFile(const std::wstring& path, KaPointCloudReadResult& result);
    bool ReadXYZFile(const wchar_t* path, KaPointCloudReadResult& result);
    bool ReadLasLazFile(const std::wstring& path, KaPointCloudReadResult& result);
    bool ReadLasLazFile(const wchar_t* path, KaPointCloudReadResult& result);
    // The old ASCII PLY import (nothing in the library calls it): the new cloud, or null for a stream in
    // error or when memory runs out.
    KaPointCloud* ObsolteReadPlyFile(std::istream& stream);

protected:
    // Every notification of a cloud is a change of the list.
    void Notify(KaNotifyEvent* event) override;

private:
    // Box and centre from the clouds' boxes and centres as they are.
    void JoinClouds();
    // An empty cloud for the import of the file, named after it and dated by its last write time.
    KaPointCloud* AddImportCloud(const std::wstring& path, std::int64_t lastWrite);
    // Imports a text file into a new cloud through read (lines, cloud, file size), which may throw when
    // memory runs out.
    bool ImportText(const std::wstring& path, KaPointCloudReadResult& result,
                    const std::function<void(KaTextLines&, KaPointCloud&, std::uint64_t)>& read);

    KaPointCloudList m_clouds;
    KaBoundingBox3d m_box;
    KaCenterPoint3d m_center;
    std::int32_t m_changes = 0;
    std::uint32_t m_idBase = 0;
    std::int32_t m_word = 1;
};
