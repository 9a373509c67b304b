#pragma once
// Plane record A·x + B·y + C·z + D = 0: a numbered, named list node with flags, kept in plane lists and
// project files.

#include "core/KasoExport.h"
#include "core/geometry/KaVector.h"
#include "core/objects/KaFlag.h"
#include "core/objects/KaListnode.h"

#include <iosfwd>

class CZipWrapper;
class KaPoint;
class KaReaderObject;

class KASO_API KaPlane : public KaListnode, public KaFlag {
public:
    // Flag bits: selected in the user interface, and active (checked).
    static constexpr int kFlagGuiSelect = 1;
    static constexpr int kFlagActive = 2;

    KaPlane();
    KaPlane(const KaPlane& other);
    // Reads the text form; a parser status is thrown on.
    explicit KaPlane(KaReaderObject* reader);
    // Reads the binary record.
    explicit KaPlane(CZipWrapper* zip);
    // Number, name, flags and coefficients.
    KaPlane& operator=(const KaPlane& other);
    ~KaPlane() override;

    double& A() { return m_normal[1]; }
    double& B() { return m_normal[2]; }
    double& C() { return m_normal[3]; }
    double& D() { return m_d; }
    double A() const { return m_normal.GetElem(1); }
    double B() const { return m_normal.GetElem(2); }
    double C() const { return m_normal.GetElem(3); }
    double D() const { return m_d; }
    void Get(double* a, double* b, double* c, double* d) const;
    // As many of A, B, C as normal holds, and D.
    void Get(KaVector* normal, double* d) const;

    // (A, B, C) is not the null vector.
    bool IsValid() const;
    bool IsActive() const { return IsFlagSet(kFlagActive) != 0; }
    void SetActive(bool active);

    // Signed distance; the plane must be valid.
    double Dist(const KaPoint& p) const;
    double Dist(double x, double y, double z) const;
    // A·x + B·y + C·z + D.
    double FastDist(const KaPoint& p) const;
    double FastDist(double x, double y, double z) const;
    // D - other.D for parallel planes, else 0.
    double Dist(const KaPlane& other) const;

    // Angle between the normals in [0, π].
    double CalcAngle(const KaPlane& other) const;
    bool IsParallel(const KaPlane& other) const;
    // At least about 45° apart.
    bool IsNormal(const KaPlane& other) const;
    // A, B, C and D change sign.
    void MirrorNormal();

    // x, y, z of out = the foot of in on the plane; nothing else of out changes. False for an invalid plane.
    bool ProjectPoint(KaPoint* out, const KaPoint& in) const;
    // The line both planes share: a point of it (three elements; on z = 0, or on x = 0 or y = 0 when the
    // line is parallel to the xy-plane) and its unit direction (as many elements as direction holds).
    // False, nothing written, for parallel planes.
    bool CalcIntersection(KaVector* point, KaVector* direction, const KaPlane& other) const;
    // Where the plane meets the axis of its largest normal component; (0, 0, 0) for an invalid plane.
    KaVector CalcPlaneVectorForSip() const;

    // Text form: the object part, then A, B, C, D; the flags are not part of it.
    int Read(KaReaderObject* reader);
    std::ostream& Write(std::ostream& os) const;
    // Binary record: object part, flag word, the normal as a vector record, D. False for a short or
    // malformed record.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;

private:
    KaVector m_normal;
    double m_d = 0;
};

// Flag bits of the plane whose object part obj is (0 for an object that is no plane).
KASO_API unsigned int IsPlaneFlagGuiSelect(const KaObject* obj);
KASO_API unsigned int IsPlaneFlagGuiCheckActive(const KaObject* obj);
