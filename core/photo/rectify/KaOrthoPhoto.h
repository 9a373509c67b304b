#pragma once
// A rectified image made from one or more plane rectifications: a digital photo whose pixels map into
// object space through its plane infos. It adds its extent in object units, production statistics, a
// mirror setting and a plane-angle limit. Stored as a binary record; its keyword record is read only.

#include "core/KasoExport.h"
#include "core/geometry/KaRegion.h"
#include "core/photo/image/KaPhoto.h"
#include "core/photo/rectify/KaKaspPlaneInfoList.h"

#include <cstdint>

class CZipWrapper;
class KaPoint;
class KaPointList;
class KaReaderObject;

class KASO_API KaOrthoPhoto : public KaPhoto {
public:
    // Mirror bits.
    static constexpr std::int32_t kMirrorX = 1;
    static constexpr std::int32_t kMirrorY = 2;
    static constexpr double kDefaultMaxAngle = 9.0;
    // Bytes of the binary record with empty texts and no plane infos: no record is shorter.
    static constexpr unsigned int kMinRecordSize = 504;

    // The photo's defaults; no plane infos, 0 rectified pixels, time 1, zero object region, plane angle 9,
    // no mirror.
    explicit KaOrthoPhoto(unsigned int id = 0);
    // Read the binary record, resp. the keyword record.
    explicit KaOrthoPhoto(CZipWrapper* zip);
    explicit KaOrthoPhoto(KaReaderObject* reader);
    // The photo part and the mirror; the rest starts at its defaults.
    KaOrthoPhoto(const KaOrthoPhoto& other);
    // The photo part, copies of the plane infos (one change event), statistics, object region, plane
    // angle and mirror.
    KaOrthoPhoto& operator=(const KaOrthoPhoto& other);
    ~KaOrthoPhoto() override;

    KaOrthoPhoto* Next() { return static_cast<KaOrthoPhoto*>(KaPhoto::Next()); }
    const KaOrthoPhoto* NextConst() const { return static_cast<const KaOrthoPhoto*>(KaPhoto::NextConst()); }

    bool IsOrthoPhoto() const override { return true; }
    // Object units per pixel: |object region width / pixel region width|, a pixel width of 0 counting as 1.
    double GetPixelSize() const override;

    KaKaspPlaneInfoList& KaspPlaneList() { return m_planes; }
    const KaKaspPlaneInfoList& KaspPlaneList() const { return m_planes; }
    std::int32_t GetStatPixel() const { return m_rectifiedPixels; }
    void SetStatPixel(std::int32_t pixels) { m_rectifiedPixels = pixels; }
    double GetStatTime() const { return m_time; }
    void SetStatTime(double time) { m_time = time; }
    // Extent in object units.
    const KaRegion& GetOrthoRegion() const { return m_objectRegion; }
    void GetOrthoRegion(KaRegion* region) const;
    void SetOrthoRegion(const KaRegion& region) { m_objectRegion = region; }
    double GetMaxAngle() const { return m_maxAngle; }
    void SetMaxAngle(double angle) { m_maxAngle = angle; }
    // kMirrorX and kMirrorY.
    std::int32_t GetMirrorInfo() const { return m_mirror; }
    void ToggleMirrorX() { m_mirror ^= kMirrorX; }
    void ToggleMirrorY() { m_mirror ^= kMirrorY; }

    // A pixel of the stored image to the pixel of the displayed one, W and H being the pixel region's
    // width and height. Digital rotation 1: y := H − y + 1, then x and y exchanged; 2: x := W − x + 1,
    // y := H − y + 1; 3: x := W − x + 1, then exchanged; then mirror x: x := W − x, mirror y: y := H − y.
    // The inverse below has no "+ 1": the two are one pixel apart, as stored orthophotos expect. Null is
    // ignored.
    void AdjustPixelRotation(KaPoint* point) const;
    void AdjustPixelRotation(KaPointList* list) const;
    // First the mirror, then rotation 1: (x, y) := (y, H − x); 2: (W − x, H − y); 3: (W − y, x).
    void InvAdjustPixelRotation(KaPoint* point) const;
    // The corners of the pixel region (min; max x, min y; max; min x, max y) in object space through the
    // first plane info; false without plane infos or for null.
    bool GetImageCorners(KaPoint* p1, KaPoint* p2, KaPoint* p3, KaPoint* p4) const;
    // A displayed pixel to object space: InvAdjustPixelRotation, then the only plane info, or the plane
    // info whose range holds the point (false when none does). False for null.
    bool Transform(KaPoint* point) const;

    // Keyword record (ID, COMMENT, RECTPIXEL, TIME, SCALE, PLANEANGLE, DIGITALROT, MIRROR, PIXELSIZE,
    // OBJECTSIZE, PLANEINFO); a broken value is noted by the reader, which goes on. Returns 1.
    int Read(KaReaderObject* reader) override;
    // Binary record: id and name, flags, comment, rectified pixels, time, scale, plane angle, digital
    // rotation, mirror, pixel region, object region, plane infos. A damaged record gives false and leaves
    // the orthophoto as it was.
    bool ReadV9(CZipWrapper* zip) override;
    bool WriteV9(CZipWrapper* zip) const override;

private:
    KaKaspPlaneInfoList m_planes;
    std::int32_t m_rectifiedPixels = 0;
    double m_time = 1.0;
    KaRegion m_objectRegion;
    double m_maxAngle = kDefaultMaxAngle;
    std::int32_t m_mirror = 0;
};
