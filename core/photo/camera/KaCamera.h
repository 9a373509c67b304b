#pragma once
// Interior orientation of a photo's camera: camera constant, principal point and the distortion values of
// one camera kind, with the correction of measured image coordinates (Adjust) and its inverse (InvAdjust).
//
// Image coordinates, the camera constant, the principal point and radii are in millimetres of the image
// plane; pixel quantities say so. Kinds 0 and 1 correct with their own radial model; the kinds of the
// camera-model table (4 to 17), and kinds 0 and 1 when a photo asks for it, correct through a pair of
// model cameras in the photo's pixel grid. The values are public; an inverse correction always uses the
// values the camera holds at the time of the call.
//
// One thread at a time may use a camera; InvAdjust of different cameras may run on several threads.

#include "core/KasoExport.h"
#include "core/objects/TKaFlagListnode.h"
#include "core/photo/camera/KaCameraPair.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

class CZipWrapper;
class KaCameraCalibEntry;
class KaPhotoFrame;
class KaPoint;
class KaPointList;
class KaReaderObject;

// Camera kinds; kinds 2, 9 and 10 have no meaning and correct nothing.
enum eKaCameraKind : std::int32_t {
    KaCameraKaso = 0,                          // own radial model with reference radius (model 24)
    KaCameraTs15 = 1,                          // Leica Viva TS15 variant (model 25)
    KaCameraPinholeOnly = 3,                   // no distortion
    KaCameraSimplePinhole = 4,                 // model 0
    KaCameraPinhole = 5,                       // model 1
    KaCameraPinholeSimpleRadial = 6,           // model 2
    KaCameraFisheyeSimpleRadial = 7,           // model 10
    KaCameraPinholeRadial = 8,                 // model 3
    KaCameraFisheyeRadial = 11,                // model 11
    KaCameraPinholeRadialTangential = 12,      // model 6
    KaCameraFisheye = 13,                      // model 7
    KaCameraPinholeOpenCVRadialTangential = 14, // model 8
    KaCameraPinholeFOV = 15,                   // model 9
    KaCameraFisheyeThinPrism = 16,             // model 12
    KaCameraPinholeBLKRadialTangential = 17,   // model 28
};

class KASO_API KaCamera : public TKaFlagListnode<KaCamera> {
public:
    // All values 0, id 0, no pair.
    KaCamera();
    // Copies everything, the flag word and a deep copy of the pair included.
    KaCamera(const KaCamera& other);
    // Kind 0 with these values, all others 0; the name is UTF-8.
    KaCamera(unsigned int id, double c, double xh, double yh, double a1, double a2, double r0, const char* name);
    // Reads the full keyword record (full) or the simple record.
    KaCamera(KaReaderObject* reader, bool full);
    ~KaCamera() override;

    // Id, name, kind, every value, library model code and calibration flags, and a deep copy of the pair
    // (none when the source has none); the flag word stays, the inverse cache is cleared.
    KaCamera& operator=(const KaCamera& other);
    void Set(const KaCamera& other) { *this = other; }

    // Measured to corrected image coordinates. False, unchanged, for id 0 and for a kind without a
    // correction (kinds 2 to 17 without a pair).
    bool Adjust(double& x, double& y) const;
    bool Adjust(KaPoint* point) const;
    // Every point; false for a null list or when one point was not corrected.
    bool Adjust(KaPointList* list) const;
    // Corrected to measured image coordinates. False, unchanged, for id 0, for a kind without a correction
    // and for points outside the inverse table of kinds 0 and 1; kind 3 is true and unchanged.
    bool InvAdjust(double& x, double& y);
    bool InvAdjust(KaPoint* point);
    bool InvAdjust(KaPointList* list);

    // Radial functions of kinds 0 and 1 (r² = x² + y²): A1·(r² − R0²) + A2·(r⁴ − R0⁴), 0 at r = 0.
    double CalcdrA1A2(double r) const;
    double CalcdrA1A2(double x, double y) const;
    // The same with A3·(r⁶ − R0⁶) added.
    double CalcdrA1A2A3(double r) const;
    double CalcdrA1A2A3(double x, double y) const;
    // CalcdrA1A2 without the test for r = 0.
    double Calcd(double x, double y) const;
    // d = CalcdrA1A2 of the radius of (x, y); dx = −x·d, dy = −y·d; returns d.
    double CalcDistortA1A2(double& dx, double& dy, double x, double y) const;
    double Calc_r(double x, double y) const;
    // Kinds 0, 1: CalcdrA1A2; with a pair: the x shift of its correction; otherwise 0.
    double Calc_drForGraph(double x, double y) const;
    // |(XHV, YHV)| + |(XH, YH)|.
    double GetXhYhRadius() const;

    // Id not 0 and C not 0.
    bool IsValid() const { return GetId() != 0 && C != 0.0; }
    bool IsOldKaso() const { return kind == KaCameraKaso; }
    bool IsTs15() const { return kind == KaCameraTs15; }
    bool IsPinholeCamera() const { return kind == KaCameraPinholeOnly; }
    void SetPinholeCamera() { kind = KaCameraPinholeOnly; }
    // CV, XHV, YHV set, kind 1, RM 8, then C and CV exchanged.
    void SetTs15(double cv, double xhv, double yhv);

    // The pair for the photo: from kinds 0 and 1 themselves when useOwnModel (CreateLibAutoCamFromKasoCamera),
    // else from the model values of kinds 4 to 17 (focal lengths C / K3 and CV / K3 pixels, size K1 x K2,
    // principal point K4, K5 pixels). False, leaving the pair as it was, for other kinds and when the pixel
    // size, the image size, a focal length or the photo's matrix does not allow it.
    bool CreateLibAutoCam(const KaPhotoFrame* photo, bool useOwnModel);
    // Kinds 0 and 1 as model 24 or 25 in the photo's pixel grid; false for other kinds, without a photo and
    // for a photo region without extent.
    bool CreateLibAutoCamFromKasoCamera(const KaPhotoFrame* photo);
    // Takes the model camera over: kind and values from its model and parameters, the pair rebuilt (removed
    // for models 24 and 25). False, unchanged, without a photo, for a photo region without extent, a model
    // without a kind or too few parameters.
    bool SetFromLibAuto(const KasoLibAuto::Camera* camera, const KaPhotoFrame* photo);
    // C = CV = focal length, kind from the entry's model, image size, pixel size and centre from the
    // entry; null does nothing.
    void SetFromCalibEntry(const KaCameraCalibEntry* entry);
    void DeleteCamPair() { m_pair.reset(); }
    const KaCameraPair* GetCamPair() const { return m_pair.get(); }
    std::int32_t GetLibModelCode() const { return m_libModelCode; }
    std::int32_t GetCalibFlags() const { return m_calibFlags; }

    // Frees every inverse-correction table of the process.
    static void DeleteInvAdjustTables();
    // Process-wide display names of library model codes. Set is false for a null name; Get is empty for a
    // code without a name.
    static bool SetLocalAutoLibName(std::int32_t code, const wchar_t* name);
    static std::wstring GetLocalAutoLibName(std::int32_t code);

    // Simple record: id, C, XH, YH, A1, A2, R0, the quoted name; afterwards C = |C| and RM = 2.1 · R0.
    // Throws the parser status for a missing or mistyped token. Returns 1.
    int Read(KaReaderObject* reader);
    // Full record: the keywords ID, NAME, MD, C, CV, XH, YH (or X0, Y0), XHV, YHV, A1 ... A6, R0, RM, C1,
    // C2, B1, B2, K1 ... K5, SX1, SX2, Omega in any order; afterwards RM = 2.1 · R0 when RM is 0. Returns 1.
    int ReadFullData(KaReaderObject* reader);
    // The simple record as Read takes it, on one line.
    std::ostream& Write(std::ostream& os) const;
    // The full record as ReadFullData takes it, one keyword a line; the Viva values (CV, XHV, YHV) only
    // with viva.
    std::ostream& WriteFullData(std::ostream& os, bool viva) const;
    std::ostream& WriteTS15Data(std::ostream& os) const;
    // One line of the bundle program without its line end: id, |C| and XH, YH, A1, A2, R0 (five zeros for
    // a camera with a pair), 8 significant digits.
    std::ostream& WriteGentriFormat(std::ostream& os) const;
    // True when the simple record holds every value of this camera.
    bool FitsSimpleRecord() const;

    // Binary record. Reading replaces RM by 2.1 · R0; a damaged record gives false and leaves the camera
    // as it was.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;

    // Debug line of kinds 0, 1 and 3 after prefix.
    void DbgPrintf(const char* prefix) const;
    // Debug table of Adjust then InvAdjust over the inverse table's extent (RM, or range when RM is 0),
    // ending with the largest differences.
    void DbgTestInvAdjust(double range);

    std::int32_t kind = KaCameraKaso;
    double C = 0;            // camera constant (mm)
    double XH = 0, YH = 0;   // principal point
    double A1 = 0, A2 = 0;   // radial coefficients of r² and r⁴ (kinds 0, 1); k1, k2 of the table kinds
    double R0 = 0;           // zero crossing of the radial model
    double CV = 0;           // Viva camera constant (kind 1), fy · pixel size (table kinds)
    double XHV = 0, YHV = 0; // Viva principal point
    double A3 = 0, A4 = 0, A5 = 0, A6 = 0;
    double C1 = 0, C2 = 0;   // tangential (p1, p2)
    double B1 = 0, B2 = 0;   // affine, not used in computations
    double K1 = 0, K2 = 0;   // table kinds: image width and height (pixels)
    double K3 = 0;           // table kinds: pixel size (mm per pixel)
    double K4 = 0, K5 = 0;   // table kinds: principal point (pixels)
    double Omega = 0;        // field of view (kind 15)
    double SX1 = 0, SX2 = 0; // thin prism (kind 16)
    double RM = 0;           // largest image radius, the extent of the inverse table

private:
    // Id, name, kind and every value of the table.
    void CopyValues(const KaCamera& other);
    bool CorrectRadial(double& x, double& y) const;
    bool InvAdjustByTable(double& x, double& y);
    // The pair built for the photo from a model camera; false when it cannot be built.
    bool MakePair(const KasoLibAuto::Camera& camera, const KaPhotoFrame* photo);

    // Last InvAdjust input and result.
    double m_cacheInX = 0, m_cacheInY = 0, m_cacheOutX = 0, m_cacheOutY = 0;
    std::int32_t m_libModelCode = 0;
    std::int32_t m_calibFlags = 0;
    std::unique_ptr<KaCameraPair> m_pair;
};
