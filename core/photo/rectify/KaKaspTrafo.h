#pragma once
// Single-image plane rectification: maps the image of one planar surface in a photo onto that plane (a
// projective homography H from image coordinates, optionally after the distortion correction of a
// camera) and places the plane in object space (a projective 4 x 4 matrix T). It keeps its control points
// (rectified coordinates), their measured image points, the image region in which it applies and an
// optional definition by image lines. H and T are supplied by the caller.

#include "core/KasoExport.h"
#include "core/geometry/KaMatrix.h"
#include "core/geometry/KaPolygon.h"
#include "core/objects/TKaFlagListnode.h"
#include "core/photo/camera/KaCamera.h"
#include "core/photo/rectify/KaKaspParallelDef.h"

#include <iosfwd>

class CZipWrapper;
class KaObject;
class KaPhoto;
class KaPoint;
class KaPointList;
class KaReaderObject;

class KASO_API KaKaspTrafo : public TKaFlagListnode<KaKaspTrafo> {
public:
    // Flag bits.
    static constexpr int kFlagActive = 2;
    static constexpr int kFlagRegionActive = 0x4000;
    static constexpr int kFlagDistortCamera = 0x8000;
    // Bytes of the binary record of an empty rectification with an empty name.
    static constexpr unsigned int kMinRecordSize = 990;

    // H and T the identity.
    KaKaspTrafo();
    // Everything, id and name included.
    KaKaspTrafo(const KaKaspTrafo& other);
    // Reads the binary record (see ReadV9).
    explicit KaKaspTrafo(CZipWrapper* zip);
    // H and T zero, then ReadV50 (older) followed by region active and distortion off, or Read. The parser
    // status is thrown on.
    KaKaspTrafo(KaReaderObject* reader, bool older);
    // Everything but id and name.
    KaKaspTrafo& operator=(const KaKaspTrafo& other);
    ~KaKaspTrafo() override;

    bool IsActive() const { return IsFlagSet(kFlagActive) != 0; }
    bool IsRegionActive() const { return IsFlagSet(kFlagRegionActive) != 0; }
    bool GetDistortCameraFlag() const { return IsFlagSet(kFlagDistortCamera) != 0; }
    // Each returns the new state.
    bool SetActive(bool on) { return SetBit(kFlagActive, on); }
    bool SetRegionActive(bool on) { return SetBit(kFlagRegionActive, on); }
    bool SetDistortCameraFlag(bool on) { return SetBit(kFlagDistortCamera, on); }
    // The distortion flag is set and the distortion camera has an id.
    bool CompensateDistortion() const { return GetDistortCameraFlag() && m_camera.GetId() != 0; }

    // Image coordinates to plane coordinates, projective 3 x 3.
    const KaMatrix& GetKaspMat() const { return m_h; }
    void SetKaspMat(const KaMatrix& h);
    // Plane to object coordinates, projective 4 x 4.
    const KaMatrix& GetTransMat() const { return m_t; }
    void SetTransMat(const KaMatrix& t);
    // Control points in rectified coordinates (ids, x, y, z).
    KaPolygon& GetPPList() { return m_controlPoints; }
    const KaPolygon& GetPPList() const { return m_controlPoints; }
    // Their measured image points (ids, x, y); the line definition refers to these.
    KaPolygon& GetBikoList() { return m_measured; }
    const KaPolygon& GetBikoList() const { return m_measured; }
    KaKaspParallelDef& GetParallelDef() { return m_parallelDef; }
    const KaKaspParallelDef& GetParallelDef() const { return m_parallelDef; }
    bool IsByParallelDef() const { return m_parallelDef.HasData(); }
    // Image-coordinate polygon in which the rectification applies.
    KaPolygon& GetRegion() { return m_region; }
    const KaPolygon& GetRegion() const { return m_region; }
    bool HasRegion() const { return m_region.Count() > 0; }
    bool IsAutoConnect() const { return m_autoConnect; }
    void SetAutoConnect(bool on) { m_autoConnect = on; }
    const KaCamera& GetDistortCameraParam() const { return m_camera; }
    KaCamera& GetDistortCameraParam() { return m_camera; }
    void SetDistortCameraParam(const KaCamera& camera) { m_camera = camera; }

    // Image to object coordinates: out = in, the distortion corrected, H, then T with the point's z. A
    // projective step whose denominator is below 1e-10 is left out. True; false for a null point.
    bool Transform(const KaPoint* in, KaPoint* out) const;
    // Every point in place; their number, 0 for null.
    int Transform(KaPointList* list) const;
    // Object to image coordinates: T⁻¹, H⁻¹, then the distortion put back, with the steps left out as
    // above. False for a null point, when H or T has no inverse, or when the distortion cannot be put
    // back (the point lies outside the camera's inverse table).
    bool InvTransform(KaPoint* point);
    bool InvTransform(const KaPoint* in, KaPoint* out);

    // The image point lies in the valid region.
    bool Overlap(const KaPoint* point) const;
    // Area and perimeter of the valid region on the plane; -1 for a region of too few vertices.
    double Area() const;
    double Length() const;
    // Area of the valid region in pixels of the photo: 0 unless the photo is digital and active, -1 for a
    // region of too few vertices.
    double GetOriginalPixelArea(const KaPhoto* photo) const;

    // Keyword record (KASPID, KASPTRAFO, KAMERA, DISTORTION, ACTIV, REGIONACTIV, TRAFO3D, DEFPOINTS,
    // MEASPOINTS, VALIDREGION, PARALLELDEF); the parser status is thrown on. Returns 1.
    int Read(KaReaderObject* reader);
    // The older record, token by token: id and name, active flag, eight elements of H, T and the valid
    // region in braces, four image points; the control points are the image points rectified. Returns 1.
    int ReadV50(KaReaderObject* reader);
    // Rectifications are stored only as binary records: writes nothing.
    std::ostream& Write(std::ostream& os) const;
    // Binary record; a damaged record gives false and leaves the rectification as it was.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;

private:
    bool SetBit(int mask, bool on);
    // The line definition refers to this rectification's measured points; the polygon modes are 3 and 1.
    void Rebind();
    // The valid region with its distortion corrected, through H.
    KaPolygon RegionOnPlane() const;
    // Fills the inverses when they are not valid; false when H or T has none.
    bool UpdateInverses();

    KaMatrix m_h{3, 3};
    KaMatrix m_t{4, 4};
    KaPolygon m_controlPoints{KAPolygon3DId};
    KaPolygon m_measured{KAPolygon2DId};
    KaKaspParallelDef m_parallelDef;
    KaPolygon m_region{KAPolygon2D};
    KaMatrix m_invH{3, 3};
    KaMatrix m_invT{4, 4};
    bool m_inversesValid = false;
    bool m_autoConnect = false;
    KaCamera m_camera;
};

// Filters of the rectification lists, on the object part of a rectification; false for null.
KASO_API bool HasKaspRegion(const KaObject* object);
KASO_API bool IsKaspActive(const KaObject* object);
