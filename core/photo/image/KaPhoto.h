#pragma once
// One photograph of the photogrammetric model: an analog image measured through a reseau or a digital
// image file, with its pixel and image ("Biko", millimetres of the image plane) extents, its camera, its
// reseau transforms from pixel to image coordinates, its exterior orientation (rotation R from camera to
// object axes, projection centre C), its plane rectifications, three lists of image measurements and
// attributes. Angles are in radian unless a name says gon; object coordinates in the project's unit.
//
// The photo owns its lists, attributes and rectifications. It is stored as a binary record; its keyword
// text record is read only. One thread at a time may use a photo.

#include "core/KasoExport.h"
#include "core/geometry/KaMatrix.h"
#include "core/geometry/KaPosition.h"
#include "core/geometry/KaRegion.h"
#include "core/geometry/KaVector.h"
#include "core/objects/KaAttributeList.h"
#include "core/objects/KaSortHelper.h"
#include "core/objects/TKaFlagListnode.h"
#include "core/photo/camera/KaCamera.h"
#include "core/photo/image/KaBikoTransform.h"
#include "core/photo/image/KaPhotoFieldOfView.h"
#include "core/photo/image/KaPhotoFrame.h"
#include "core/photo/rectify/KaKaspTrafoList.h"
#include "core/photo/reseau/KaReseauDataDesc.h"
#include "core/photo/reseau/KaReseauTrafo.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <set>
#include <string>

class CZipWrapper;
class KaLine3d;
class KaPlane;
class KaReaderObject;
class KaScanPoint3d;

enum eKaPhototype : std::int32_t {
    KaPhotoAnalog = 0, // every value but 1 is analog
    KaPhotoDigital = 1,
};

enum eKaPhotoState : std::int32_t {
    KaPhotoActive = 0,
    KaPhotoInactive = 1,
    KaPhotoExtern = 2,
};

// Why the last plane intersection failed.
enum eKaPhotoError : std::int32_t {
    KaPhotoErrorNone = 0,
    KaPhotoErrorNoAOR = 1,             // the photo is not oriented
    KaPhotoErrorPlaneNoNormal = 2,     // the plane's A, B and C are all 0
    KaPhotoErrorNoImagePoint = 3,      // the image point is missing
    KaPhotoErrorRayParallelPlane = 4,  // the ray runs parallel to the plane
};

class KASO_API KaPhoto : public TKaFlagListnode<KaPhoto>, public KaPhotoFrame {
public:
    // Flag bit set by the keyword CHECKACTIVE.
    static constexpr int kFlagCheckActive = 2;
    // Limits of ExposureDistanceCCD: up to good is good, up to warning is to be warned about.
    static constexpr double kExposureCcdDistGood = 0.25;
    static constexpr double kExposureCcdDistWarning = 0.5;
    // Bytes of the binary record of a photo with empty texts, lists and matrices: no record is shorter.
    static constexpr unsigned int kMinRecordSize = 1373;

    // Distances from the projection centre to the object points of the Imo list (CalcPhotoCooDistances).
    struct CooDistances {
        double min = 0;
        double max = 0;
        double mean = 0;
        std::int32_t count = 0;
    };
    // Deviations of the Imo points (UpdateImoStat).
    struct ImoStat {
        std::int32_t withinTolerance = 0;
        std::int32_t outsideTolerance = 0;
        double largest = 0;
        double sum = 0;
    };

    // Inactive, digital, not oriented, zero rotation matrix and centre, digitizer 20.
    explicit KaPhoto(unsigned int id = 0);
    // The same with the image file as node name.
    KaPhoto(unsigned int id, const std::wstring& file);
    // Reads the keyword record (see Read).
    explicit KaPhoto(KaReaderObject* reader);
    // Reads the binary record (see ReadV9).
    explicit KaPhoto(CZipWrapper* zip);
    // As assignment.
    KaPhoto(const KaPhoto& other);
    // The photo's own values: the Imo and Measure lists, rectifications and attributes of this photo are
    // emptied and those of the source not copied; the flag word becomes 0 and the current image-point id
    // 0; the Temp list, region of interest and neighbour maps stay. The camera's model pair is built anew
    // for this photo.
    KaPhoto& operator=(const KaPhoto& other);
    ~KaPhoto() override;

    // Sets every member to its default but id, name and the lists.
    void Init();

    // Id difference (this minus other) as int.
    using KaListnode::Compare;
    virtual int Compare(KaListnode* other);

    // State, display and kind.
    std::int32_t GetActiveFlag() const { return m_state; }
    void SetActiveFlag(std::int32_t state) { m_state = state; }
    bool IsActive() const { return m_state == KaPhotoActive; }
    bool IsInactive() const { return m_state != KaPhotoActive; }
    bool IsExtern() const { return m_state == KaPhotoExtern; }
    std::int32_t GetLayer() const { return m_layer; }
    void SetLayer(std::int32_t layer) { m_layer = layer; }
    std::int32_t GetRotation() const { return m_rotation; }
    void SetRotation(std::int32_t rotation) { m_rotation = rotation; }
    double GetScale() const { return m_scale; }
    void SetScale(double scale) { m_scale = scale; }
    std::int32_t GetPhototype() const { return m_type; }
    void SetPhototype(std::int32_t type) { m_type = type; }
    void SetType(std::int32_t type) { m_type = type; }
    bool IsDigital() const { return m_type == KaPhotoDigital; }
    bool IsAnalog() const { return m_type != KaPhotoDigital; }
    virtual bool IsOrthoPhoto() const { return false; }
    virtual bool IsVivaPanorama() const { return false; }
    std::uint32_t GetDigitizerId() const { return m_digitizerId; }
    void SetDigitizer(std::uint32_t id) { m_digitizerId = id; }
    const std::wstring& GetComment() const { return m_comment; }
    void SetComment(const std::wstring& comment) { m_comment = comment; }
    // Null empties the comment.
    void SetComment(const wchar_t* comment) { m_comment = comment ? comment : L""; }
    const std::wstring& GetSetupId() const { return m_setupId; }
    void SetSetupId(const std::wstring& id) { m_setupId = id; }
    std::int32_t GetDigPictPage() const { return m_digPage; }
    void SetDigPictPage(std::int32_t page) { m_digPage = page; }
    // Quarter turns of the digital image, 0 to 3.
    std::int32_t GetDigPictRot() const { return m_digRot; }
    void SetDigPictRot(std::int32_t rotation) { m_digRot = rotation; }
    // Window position of the photo's view (x, y).
    const KaPosition& GetScreenPos() const { return m_screenPos; }
    void SetScreenPos(const KaPosition& position) { m_screenPos = position; }
    std::int32_t GetScreenScale() const { return m_screenSize; }
    void SetScreenScale(std::int32_t size) { m_screenSize = size; }
    std::int32_t GetScreenFlags() const { return m_screenFlags; }
    void SetScreenFlags(std::int32_t flags) { m_screenFlags = flags; }
    // The node name names an existing file.
    bool ExistFile() const;

    // Extents. The pixel region of a photo may be computed by a derived class.
    virtual const KaRegion& GetPixelRegion() const { return m_pixelRegion; }
    void SetPixelRegion(const KaRegion& region);
    const KaRegion& GetBikoRegion() const { return m_bikoRegion; }
    void SetBikoRegion(const KaRegion& region) { m_bikoRegion = region; }

    // Camera, reseau and the maps from pixel to image coordinates.
    KaCamera& GetCamera() { return m_camera; }
    const KaCamera& GetCamera() const { return m_camera; }
    // Takes the camera: a zero RM becomes GetMaxBikoRadius, and the camera's model pair is built for this
    // photo (from its own model for kinds 0 and 1 when useOwnModel). The pointer form with null only sets
    // the RM default. The camera's result of building the pair.
    bool SetCamera(const KaCamera& camera, bool useOwnModel);
    bool SetCamera(const KaCamera* camera, bool useOwnModel);
    // Takes the model camera's values into the camera (KaCamera::SetFromLibAuto); false, unchanged, when
    // that refuses it.
    bool SetCamera(const KasoLibAuto::Camera* camera);
    // Builds the camera's model pair from its own model.
    bool CreateAutoLibCamera();
    // Builds the model pairs of the camera and of every rectification's distortion camera with an id.
    void SetKasoLibAutoDataFromInternalData();
    // 0.55 times the diagonal of the image region.
    double GetMaxBikoRadius() const;
    const KaReseauDataDesc& GetReseauData() const { return m_reseauData; }
    void SetReseauData(const KaReseauDataDesc& data) { m_reseauData = data; }
    const KaReseauTrafo& GetReseauPreTrafo() const { return m_preTrafo; }
    void SetReseauPreTrafo(const KaReseauTrafo& trafo) { m_preTrafo = trafo; }
    const KaReseauTrafo& GetReseauMainTrafo() const { return m_mainTrafo; }
    void SetReseauMainTrafo(const KaReseauTrafo& trafo) { m_mainTrafo = trafo; }
    const KaReseauTrafo& GetReseauPolyInv() const { return m_polyInv; }
    void SetPolyInvTrafo(const KaReseauTrafo& trafo) { m_polyInv = trafo; }
    eKaTrafo2DType GetReseauTrafoType() const { return m_mainTrafo.GetType(); }
    std::wstring GetReseauTrafoName() const { return m_mainTrafo.GetTrafoName(); }
    // M(main) · M(pre), 3 x 3 (identity for a polynomial main transform).
    KaMatrix GetReseauTrafoMat() const;

    // Exterior orientation. Every setter invalidates the field of view.
    bool HasAOR() const { return m_oriented; }
    void SetHasAOR(bool oriented);
    const KaMatrix& GetRotAOR() const { return m_rotAOR; }
    // A matrix of another size than 3 x 3 is not taken.
    void SetRotAOR(const KaMatrix& rotation);
    // R = Ry(phi) · Rx(omega) · Rz(kappa).
    void SetRotAOR(double omega, double phi, double kappa);
    // The angles of R; at omega = ±90 degrees, where only phi − kappa (phi + kappa) is defined, kappa is 0.
    void GetRotAOR(double* omega, double* phi, double* kappa) const;
    const KaVector& GetPosAOR() const { return m_posAOR; }
    // A vector of another length than 3 is not taken.
    void SetPosAOR(const KaVector& centre);
    void SetPosAOR(double x, double y, double z);
    void GetPosAOR(double* x, double* y, double* z) const;
    // The oriented flag, R and C of the other photo.
    void SetAOR(const KaPhoto& other);
    // Identity with R in the upper left block and C in the fourth column; null is ignored.
    void GetAOR(KaMatrix* matrix) const;
    // x, y, z = C; dx, dy, dz = omega, phi, kappa (in gon with inGon); id and photo number = this photo's
    // id, camera number = the camera's id. Null is ignored.
    void GetAOR(KaPoint* point, bool inGon) const;
    // Angle (radian) between the viewing axes of the two photos, and whether they look the same way.
    double CalcAngle(const KaPhoto& other) const;
    bool IsLookingInSameDirection(const KaPhoto& other) const;
    // Distance (squared) from this projection centre to the other's, or to the point.
    double Distance(const KaPhoto& other) const;
    double Distance(const KaPoint& point) const;
    double Distance2(const KaPhoto& other) const;
    double Distance2(const KaPoint& point) const;
    // The same id; when both have setup ids, this one's contains the other's; else the centres are at
    // most maxDist apart.
    bool IsSamePointOfView(const KaPhoto& other, double maxDist) const;

    // Plane rectifications.
    KaKaspTrafoList& GetKaspList() { return m_kaspList; }
    const KaKaspTrafoList& GetKaspList() const { return m_kaspList; }
    // Appends the node (null gives null); with newId it gets the free id from the last id + 1, which
    // becomes the last id.
    KaKaspTrafo* AddKaspTrafo(KaKaspTrafo* kasp, bool newId);
    // Appends a copy, with a new id as above or the source's id.
    KaKaspTrafo* AddKaspTrafo(const KaKaspTrafo& kasp, bool newId);
    KaKaspTrafo* FindKaspTrafo(unsigned int id) const { return m_kaspList.Find(id); }
    KaKaspTrafo* FirstKaspTrafo() const { return m_kaspList.First(); }
    KaKaspTrafo* LastKaspTrafo() const { return m_kaspList.Last(); }
    // Unlinks and returns the rectification; null when the id is missing.
    KaKaspTrafo* SubtractKaspTrafo(unsigned int id);
    std::int32_t GetLastKaspId() const { return m_lastKaspId; }
    // Adds n to the last id and returns it.
    std::int32_t IncLastKaspId(std::int32_t n) { return m_lastKaspId += n; }
    // The rectifications without a valid region or whose region holds the image point, only active ones
    // with activeOnly: their number, resp. the first after `after` (from the start for null) or null.
    int CountKaspTrafo(const KaPoint* point, bool activeOnly) const;
    KaKaspTrafo* GetKaspTrafo(const KaPoint* point, const KaKaspTrafo* after, bool activeOnly) const;

    // Attributes, of which the photo is the parent.
    KaAttributeList& GetAttributeList() { return m_attributes; }
    // Appends (null is ignored), makes the photo its parent, then calls its OnAdd.
    void AddAttribute(KaAttribute* attribute);
    KaAttribute* FindAttribute(const std::wstring& name) const { return m_attributes.Find(name, false); }
    KaAttribute* FirstAttribute() const { return m_attributes.First(); }
    // Unlink and return the attribute (null when missing); DelAttribute deletes it as well.
    KaAttribute* SubtractAttribute(const std::wstring& name);
    KaAttribute* SubtractAttribute(KaAttribute* attribute);
    void DelAttribute(KaAttribute* attribute);
    void DelAttribute(const std::wstring& name);

    // Image measurements: the Imo list (image points), the Measure list (measured image points) and a
    // Temp list for parking. An added point is converted with the mode, gets the photo id as its photo
    // number and replaces the point of the same id or is appended. The id indexes (Set...Sorted) are
    // dropped when the photo removes or replaces points of their list; changed otherwise they must be
    // built again.
    KaPointList& GetImoList() { return m_imoList; }
    KaPointList& GetMeasureList() { return m_measureList; }
    KaPointList& GetTempList() { return m_tempList; }
    const KaSortHelper<KaPoint>& GetSortHelperImo() const { return m_imoIndex; }
    const KaSortHelper<KaPoint>& GetSortHelperMeasure() const { return m_measureIndex; }
    KaPoint* AddImo(KaPoint* point, eConvertBikoMode mode);
    KaPoint* AddImo(const KaPoint& point, eConvertBikoMode mode);
    // Appends without replacing.
    KaPoint* AddImoFast(KaPoint* point, eConvertBikoMode mode);
    KaPoint* AddImoFast(const KaPoint& point, eConvertBikoMode mode);
    KaPoint* FirstImo() const { return m_imoList.First(); }
    KaPoint* LastImo() const { return m_imoList.Last(); }
    int CountImo() const { return m_imoList.Count(); }
    KaPoint* FindImo(unsigned int id) const { return m_imoList.Find(id); }
    // Unlinks and returns the point; null when the id is missing.
    KaPoint* SubtractImo(unsigned int id);
    void DestroyImo();
    // Copy, resp. move, every point to the end of list (null does nothing).
    void CopyImoTo(KaPointList* list) const;
    void MoveImoTo(KaPointList* list);
    void MoveImoToMeasure();
    void MoveImoToTemp();
    // With replace the Measure list is emptied first and each copy keeps its source in its second link;
    // only the points whose ids are in the set, when one is given.
    void CopyImoToMeasure(bool replace, const std::set<unsigned int>* ids);
    // One point by id, converted on arrival as AddMeasure; nothing when the id is missing.
    void MoveImoToMeasure(unsigned int id, eConvertBikoMode mode);
    void CopyImoToMeasure(unsigned int id, eConvertBikoMode mode);
    void SetImoSorted();
    // Null while no index was built.
    KaPoint* FindSortedImo(unsigned int id) const { return m_imoIndex.Find(id); }
    // Every point gets the photo id as its photo number and this photo as its photo link.
    void SetPhotoIdToImoList();
    std::uint32_t GetImoCountCache() const { return m_imoCountCache; }
    void SetImoCountCache() { m_imoCountCache = static_cast<std::uint32_t>(m_imoList.Count()); }

    KaPoint* AddMeasure(KaPoint* point, eConvertBikoMode mode);
    KaPoint* AddMeasure(const KaPoint& point, eConvertBikoMode mode);
    KaPoint* FirstMeasure() const { return m_measureList.First(); }
    KaPoint* LastMeasure() const { return m_measureList.Last(); }
    int CountMeasure() const { return m_measureList.Count(); }
    KaPoint* FindMeasure(unsigned int id) const { return m_measureList.Find(id); }
    KaPoint* SubtractMeasure(unsigned int id);
    // point must be null or a point of the Measure list.
    KaPoint* SubtractMeasure(KaPoint* point);
    void DestroyMeasure();
    void CopyMeasureTo(KaPointList* list) const;
    void MoveMeasureTo(KaPointList* list);
    void MoveMeasureToImo();
    void MoveMeasureToTemp();
    void CopyMeasureToImo();
    void MoveMeasureToImo(unsigned int id, eConvertBikoMode mode);
    void CopyMeasureToImo(unsigned int id, eConvertBikoMode mode);
    void SetMeasureSorted();
    KaPoint* FindSortedMeasure(unsigned int id) const { return m_measureIndex.Find(id); }
    void SetPhotoIdToMeasureList();
    // Converts every point with the mode; false when one point could not be converted.
    bool ConvertMeasure(eConvertBikoMode mode);
    // Greatest id of the Measure list + 1.
    unsigned int GetFreeBikoId() const { return m_measureList.GetFreeId(0); }
    void MoveTempToImo();
    void MoveTempToMeasure();
    // The current image-point id, for the caller to read and set.
    unsigned int& AktBikoId() { return m_aktBikoId; }

    // Measures derived from the photo. The pixel size is cached until the reseau transforms change
    // through RescaleTo.
    // sqrt(GetPixelSizeX() · GetPixelSizeY()): image units per pixel.
    virtual double GetPixelSize() const;
    // Image units per pixel along x (y) of the image, from the inverse map of two image points 5 units
    // apart.
    virtual double GetPixelSizeX() const;
    virtual double GetPixelSizeY() const;
    // Mean of pixels per image unit in x and y; 0 for an image region without extent.
    double GetPhotoPixelScale() const;
    double GetExposureDistance() const { return m_exposureDistance; }
    // Metres.
    void SetExposureDistance(double metres) { m_exposureDistance = metres; }
    double ExposureDistance_mm() const { return m_exposureDistance * 1000.0; }
    // Exposure distance in mm over the larger side of the image region; 0 for a region without extent.
    double ExposureDistanceCCD() const;
    // The integer part of 4 · ExposureDistanceCCD().
    int ExposureDistaceCCD_Group() const;
    // y becomes H − y, H the whole pixels of the pixel region's height; null is ignored.
    void PixelRks_Lks(KaPoint* point) const;
    // Counts the deviation sqrt(dx² + dy²) as within tolerance when below GetPixelSize() · tol.
    void UpdateImoStat(double dx, double dy, double tol);
    // Starts the statistics anew over every point's dx, dy (none for null).
    void UpdateImoStatFromList(const KaPointList* list, double tol);
    void UpdateImoStatFromImoList(double tol) { UpdateImoStatFromList(&m_imoList, tol); }
    void ResetImoStat() { m_imoStat = ImoStat(); }
    const ImoStat& GetImoStat() const { return m_imoStat; }
    // The image rescaled to s times its pixels: scale times s, pixel region times s, pre transform
    // followed by 1/s (stored as a Helmert transform); the pixel size is computed anew. False for s = 0.
    bool RescaleTo(double s);
    // The image coordinates scaled by a in x and b in y: image region and main transform, the Imo points
    // kept on their pixels. False, nothing changed, for a polynomial main transform or a or b of 0.
    bool RescaleTo(double a, double b);

    const CooDistances& GetCooDistances() const { return m_distances; }
    void SetCooDistances(const CooDistances& distances) { m_distances = distances; }
    // Photos sharing image points with this one: count -> photo id, and photo id -> count.
    std::multimap<std::uint32_t, std::uint32_t>& GetNeighbourPhotosMap() { return m_neighbours; }
    std::map<std::uint32_t, std::uint32_t>& GetCommonImoMap() { return m_commonImo; }
    // The neighbour map anew from the common-point map.
    void CreateNeighbourPhotosMapFromCommonImo();
    // Points with the columns id, X, Y, dx, dy.
    KaPointList& GetRegionOfInterest() { return m_regionOfInterest; }

    // "%u - %s" of the id and the node name (digital photos, orthophotos, panoramas) or the comment;
    // ":: " in front for an oriented photo with markOriented. "??" for null.
    static std::wstring GuiString(const KaPhoto* photo, bool markOriented);
    // The decimal digits of the file name (extension included, folder not) as a number, at most
    // 2147483647; 0 for null or without digits. With validOnly a result of 0 or above 1073741823 gives 1.
    static int SuggestIdFromFilename(const wchar_t* path, bool validOnly);
    // The photo whose object part this is; null for null and for other objects.
    static KaPhoto* cast(KaObject* object);
    static const KaPhoto* cast(const KaObject* object);
    // The record tag "KaPhoto".
    static const char* desc() { return "KaPhoto"; }

    // Image geometry. Image coordinates are millimetres of the image plane, y up; pixel y counts down.
    // Converts x, y of the point (x, y, z for the object modes). Modes 1 to 4 use the reseau transforms'
    // own formulas; false when the camera, the reseau maps or the collinearity fail (see
    // KaBikoTransform::Transform) and for null.
    bool ConvertBiko(KaPoint* point, eConvertBikoMode mode);
    // Every point; false when one failed or for null.
    bool ConvertList(KaPointList* list, eConvertBikoMode mode);
    void SetBikoTransform(eConvertBikoMode mode, bool flip) { m_bikoTransform.Set(this, mode, flip); }
    const KaBikoTransform& GetBikoTransform() const { return m_bikoTransform; }
    // The image region := the pixel region's corners in image coordinates.
    void CalcBikoRegionFromDigiRegion();
    // Start of the line := C.
    void SetRayStart(KaLine3d& line) const;
    // The ray of the image point: from C along R · (x, y, −|c|), unit length; false for null.
    bool CalcRay(KaLine3d& line, const KaPoint* image) const;
    // The ray's direction only, of (x, y) converted by the photo's own transform (SetBikoTransform, one
    // of the modes 1 to 10); false when the conversion failed.
    bool CalcRayDirection(KaLine3d& line, double x, double y) const;
    // C + dist · the ray's unit direction; false for null.
    bool CalcRayEndPoint(double* X, double* Y, double* Z, const KaPoint* image, const double& dist) const;
    bool CalcRayEndPoint(KaPoint* out, const KaPoint* image, const double& dist) const;
    bool CalcRayEndPoint(KaScanPoint3d* out, const KaPoint* image, const double& dist) const;
    // x, y, z of out := where the image point's ray meets the plane. False, out unchanged, for a ray
    // parallel to the plane and for null.
    bool CalcSipNoErrorCheck(KaPoint* out, const KaPlane& plane, const KaPoint* image) const;
    // The same, after checking: the last error tells why it failed (eKaPhotoError).
    bool CalcSip(KaPoint* out, const KaPlane& plane, const KaPoint* image);
    // The image point of that id from the Measure list (as it is) or the Imo list (corrected for
    // distortion); out is first set to that id and zero coordinates.
    bool CalcSip(KaPoint* out, const KaPlane& plane, unsigned int id, bool fromMeasure);
    std::int32_t GetLastError() const { return m_lastError; }
    // Active, oriented, and the object point's image lies in the image region (border included); with
    // checkDirection also within 120 degrees of the viewing direction.
    bool IsInPhotoView(const KaPoint& point, bool checkDirection);
    // Computes the field of view once while oriented; false when not oriented.
    bool CalcFieldOfViewPlanes();
    const KaPhotoFieldOfView& GetFieldOfView() const { return m_fieldOfView; }
    // KaPhotoFieldOfView::Intersect of the two photos' fields of view.
    bool IsViewIntersect(const KaPhoto& other, bool whenNotValid) const;
    // The point lies in the pixel region, border included; the region overlaps or touches it.
    bool Overlap(const KaPoint* point) const { return GetPixelRegion().Overlap(point); }
    bool Overlap(const KaRegion* region) const { return GetPixelRegion().Overlap(region); }

    // Keyword record "KaPhoto" in braces; the parser status of a broken value is noted by the reader,
    // which goes on. Returns 1.
    virtual int Read(KaReaderObject* reader);
    // Photos are stored as binary records: writes nothing.
    virtual std::ostream& Write(std::ostream& os) const;
    // Binary record of the photo's own values (not the lists, attributes, caches but the pixel size,
    // statistics and maps). A damaged record gives false and leaves the photo as it was. Neither record
    // holds the camera's model pairs: SetKasoLibAutoDataFromInternalData builds them.
    virtual bool ReadV9(CZipWrapper* zip);
    virtual bool WriteV9(CZipWrapper* zip) const;

    // What the camera and reseau classes see of the photo.
    KaRegion FramePixelRegion() const override { return GetPixelRegion(); }
    KaRegion FrameImageRegion() const override { return m_bikoRegion; }
    KaMatrix FramePixelToImageMatrix() const override { return GetReseauTrafoMat(); }
    void FramePixelToImage(double* x, double* y) const override;
    std::wstring FrameFileName() const override { return GetName(); }
    const KaReseauDataDesc& FrameReseauData() const override { return m_reseauData; }

protected:
    // The first fields of every photo record: id and name, flag word, comment. Reading is meant for a
    // photo that takes the record's values only once it was read whole (TakeRecordHeader).
    bool ReadRecordHeader(CZipWrapper* zip);
    bool WriteRecordHeader(CZipWrapper* zip) const;
    void TakeRecordHeader(const KaPhoto& read);

private:
    // R · (x, y, −|c|).
    KaVector RayDirection(double x, double y) const;
    void OrientationChanged() { m_fieldOfView.valid = false; }
    // A zero RM of the camera becomes GetMaxBikoRadius().
    void SetCameraRadiusDefault();
    // Converts the point, gives it the photo id and puts it in place of the point of its id, or appends.
    KaPoint* Place(KaPointList& list, KaSortHelper<KaPoint>& index, KaPoint* point, eConvertBikoMode mode);
    // The region of interest's columns: id, X, Y, dx, dy.
    void SetRegionOfInterestColumns();
    // The fields of the binary record, taken from a photo that read them.
    void TakeRecord(KaPhoto& read);

    std::wstring m_comment;
    std::int32_t m_state = KaPhotoInactive;
    std::int32_t m_layer = 0;
    std::int32_t m_rotation = 0;
    bool m_oriented = false;
    double m_scale = 0;
    // Cache of GetPixelSize, 0 until computed.
    mutable double m_pixelSize = 0;
    std::int32_t m_type = KaPhotoDigital;
    std::uint32_t m_digitizerId = 20;
    KaRegion m_pixelRegion;
    // Cache of PixelRks_Lks, 0 until computed; dropped whenever the pixel region changes.
    mutable std::int32_t m_pixelHeight = 0;
    KaRegion m_bikoRegion;
    KaCamera m_camera;
    KaReseauDataDesc m_reseauData;
    KaReseauTrafo m_preTrafo;
    KaReseauTrafo m_mainTrafo;
    KaReseauTrafo m_polyInv;
    KaMatrix m_rotAOR{3, 3};
    KaVector m_posAOR{3};
    KaKaspTrafoList m_kaspList;
    std::int32_t m_lastKaspId = 0;
    std::int32_t m_digPage = 0;
    std::int32_t m_digRot = 0;
    KaPosition m_screenPos;
    std::int32_t m_screenSize = 0;
    std::int32_t m_screenFlags = 0;
    KaPointList m_imoList;
    KaSortHelper<KaPoint> m_imoIndex;
    std::uint32_t m_imoCountCache = 0;
    KaPointList m_measureList;
    KaSortHelper<KaPoint> m_measureIndex;
    KaPointList m_tempList;
    KaAttributeList m_attributes;
    unsigned int m_aktBikoId = 0;
    double m_exposureDistance = 0; // metres
    KaPhotoFieldOfView m_fieldOfView;
    CooDistances m_distances;
    std::wstring m_setupId;
    std::multimap<std::uint32_t, std::uint32_t> m_neighbours;
    std::map<std::uint32_t, std::uint32_t> m_commonImo;
    KaPointList m_regionOfInterest;
    KaBikoTransform m_bikoTransform;
    std::int32_t m_lastError = KaPhotoErrorNone;
    ImoStat m_imoStat;
};
