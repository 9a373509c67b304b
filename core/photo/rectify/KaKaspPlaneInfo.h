#pragma once
// The part of an orthophoto that comes from one plane rectification: which photo and rectification it
// comes from, the projective 4 x 4 map from orthophoto coordinates (x, y, z) to object space, and the
// range of the orthophoto it covers.

#include "core/KasoExport.h"
#include "core/geometry/KaMatrix.h"
#include "core/geometry/KaPolygon.h"
#include "core/objects/KaListnode.h"
#include "core/objects/KaObject.h"

class CZipWrapper;
class KaPoint;
class KaReaderObject;
class KaRectPlane;

class KASO_API KaKaspPlaneInfo : public KaListnode {
public:
    // Bytes of the binary record with empty names and range: no record is shorter.
    static constexpr unsigned int kMinRecordSize = 390;

    // The transformation is the identity.
    KaKaspPlaneInfo();
    KaKaspPlaneInfo(const KaKaspPlaneInfo& other);
    KaKaspPlaneInfo& operator=(const KaKaspPlaneInfo& other);
    // Read the binary record, resp. the keyword record, into a zero transformation.
    explicit KaKaspPlaneInfo(CZipWrapper* zip);
    explicit KaKaspPlaneInfo(KaReaderObject* reader);
    // From a rectified plane: photo and rectification of the plane (empty objects for none), the plane's
    // border as range, and the transformation T · A⁻¹ · B, T the rectification's placement (the identity
    // without one), A and B the 2D affine parts of the plane's second matrix and of m (3 x 3) set into a
    // 4 x 4 identity. The identity when A has no inverse or m is smaller than 2 x 3; empty for null.
    KaKaspPlaneInfo(const KaMatrix& m, const KaRectPlane* plane);
    ~KaKaspPlaneInfo() override;

    KaKaspPlaneInfo* Next() { return static_cast<KaKaspPlaneInfo*>(KaListnode::Next()); }
    const KaKaspPlaneInfo* NextConst() const { return static_cast<const KaKaspPlaneInfo*>(KaListnode::NextConst()); }

    const KaObject& GetPhoto() const { return m_photo; }
    void SetPhoto(const KaObject& photo) { m_photo = photo; }
    unsigned int GetPhotoId() const { return m_photo.GetId(); }
    const KaObject& GetKasp() const { return m_kasp; }
    void SetKasp(const KaObject& kasp) { m_kasp = kasp; }
    unsigned int GetKaspId() const { return m_kasp.GetId(); }
    const KaMatrix& GetTransformation() const { return m_transformation; }
    // A matrix of another size than 4 x 4 is not taken.
    void SetTransformation(const KaMatrix& transformation);
    // Orthophoto coordinates, mode 0.
    const KaPolygon& GetRange() const { return m_range; }
    void SetRange(const KaPolygon& range);

    // x, y, z := the transformation applied projectively; unchanged where its denominator is below 1e-10.
    // True; false for null.
    bool Transform(KaPoint* point) const;
    // The point lies in the range.
    bool Overlap(const KaPoint& point) const { return m_range.Overlap(point); }

    // Keyword record (PHOTOID, KASPID, TRANSFORMATION, KASPRANGE); the parser status is thrown on.
    // Returns 1.
    int Read(KaReaderObject* reader);
    // Binary record: own id and name, photo, rectification, transformation, range. A damaged record gives
    // false and leaves the plane info as it was.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;

private:
    KaObject m_photo;
    KaObject m_kasp;
    KaMatrix m_transformation{4, 4};
    KaPolygon m_range{KAPolygon2D};
};
