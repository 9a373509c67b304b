#include "core/geometry/KaPlane.h"

#include "core/container/CZipWrapper.h"
#include "core/geometry/KaPlaneLineStart.h"
#include "core/points/KaPoint.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaStreamFormat.h"
#include "core/textio/KaStreamParser.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

// Planes whose normals are at most this far apart are parallel.
constexpr double kParallelAngle = 4.0000000001150227e-07;
// Planes whose normals are at least this far apart count as normal to each other (π/4 - 4e-7).
constexpr double kNormalAngle = 0.7853977633974483;

KaVector3d Normal(const KaPlane& plane) { return KaVector3d(plane.A(), plane.B(), plane.C()); }

} // namespace

KaPlane::KaPlane() : m_normal(3) {}

KaPlane::KaPlane(const KaPlane& other) = default;

KaPlane::KaPlane(KaReaderObject* reader) : KaPlane() { Read(reader); }

KaPlane::KaPlane(CZipWrapper* zip) : KaPlane() { ReadV9(zip); }

KaPlane& KaPlane::operator=(const KaPlane& other)
{
    KaListnode::operator=(other);
    KaFlag::operator=(other);
    A() = other.A();
    B() = other.B();
    C() = other.C();
    m_d = other.m_d;
    return *this;
}

KaPlane::~KaPlane() = default;

void KaPlane::Get(double* a, double* b, double* c, double* d) const
{
    *a = A();
    *b = B();
    *c = C();
    *d = m_d;
}

void KaPlane::Get(KaVector* normal, double* d) const
{
    for (int i = 1; i <= std::min(normal->GetSize(), 3); ++i)
        (*normal)[i] = m_normal.GetElem(i);
    *d = m_d;
}

bool KaPlane::IsValid() const { return A() != 0 || B() != 0 || C() != 0; }

void KaPlane::SetActive(bool active)
{
    if (active)
        SetFlag(kFlagActive);
    else
        ClearFlag(kFlagActive);
}

double KaPlane::Dist(const KaPoint& p) const { return Dist(p.x, p.y, p.z); }

double KaPlane::Dist(double x, double y, double z) const { return FastDist(x, y, z) / Normal(*this).Norm(); }

double KaPlane::FastDist(const KaPoint& p) const { return FastDist(p.x, p.y, p.z); }

double KaPlane::FastDist(double x, double y, double z) const { return A() * x + B() * y + C() * z + m_d; }

double KaPlane::Dist(const KaPlane& other) const { return IsParallel(other) ? m_d - other.m_d : 0; }

double KaPlane::CalcAngle(const KaPlane& other) const
{
    const double c = Normalized(Normal(*this)).dot(Normalized(Normal(other)));
    // Opposite normals may round to just below -1.
    return c < 1 ? std::acos(std::max(c, -1.0)) : 0;
}

bool KaPlane::IsParallel(const KaPlane& other) const { return CalcAngle(other) <= kParallelAngle; }

bool KaPlane::IsNormal(const KaPlane& other) const { return CalcAngle(other) >= kNormalAngle; }

void KaPlane::MirrorNormal()
{
    A() = -A();
    B() = -B();
    C() = -C();
    m_d = -m_d;
}

bool KaPlane::ProjectPoint(KaPoint* out, const KaPoint& in) const
{
    if (!out || !IsValid())
        return false;
    const KaVector3d normal = Normal(*this);
    // The signed distance along the unit normal.
    const KaVector3d step = Dist(in) / normal.Norm() * normal;
    out->x = in.x - step.x();
    out->y = in.y - step.y();
    out->z = in.z - step.z();
    return true;
}

bool KaPlane::CalcIntersection(KaVector* point, KaVector* direction, const KaPlane& other) const
{
    if (IsParallel(other))
        return false;
    KaPoint3d start;
    if (!KaPlaneLineStart(Normal(*this), m_d, Normal(other), other.m_d, start))
        return false;
    const KaVector3d unit = Normalized(Normal(*this).cross(Normal(other)));
    for (int i = 1; i <= std::min(direction->GetSize(), 3); ++i)
        (*direction)[i] = unit[i - 1];
    for (int i = 1; i <= std::min(point->GetSize(), 3); ++i)
        (*point)[i] = start[i - 1];
    return true;
}

KaVector KaPlane::CalcPlaneVectorForSip() const
{
    const double a = std::fabs(A()), b = std::fabs(B()), c = std::fabs(C());
    if (a + b + c == 0)
        return KaVector(0.0, 0.0, 0.0);
    if (b < a && a > c)
        return KaVector(-m_d / A(), 0.0, 0.0);
    // A tie of A and B with C = 0 would divide by C.
    if (b > c && (b > a || c == 0))
        return KaVector(0.0, -m_d / B(), 0.0);
    return KaVector(0.0, 0.0, -m_d / C());
}

int KaPlane::Read(KaReaderObject* reader)
{
    KaObject::Read(reader);
    KaStreamParser tokens = reader->GetStreamParser();
    A() = tokens.GetNumber();
    B() = tokens.GetNumber();
    C() = tokens.GetNumber();
    m_d = tokens.GetNumber();
    return 1;
}

std::ostream& KaPlane::Write(std::ostream& os) const
{
    KaObject::Write(os);
    return os << p16 << w16 << A() << w16 << B() << w16 << C() << w16 << m_d;
}

bool KaPlane::ReadV9(CZipWrapper* zip)
{
    if (!zip || !KaObject::ReadV9(zip) || !KaFlag::ReadV9(zip))
        return false;
    KaVector normal(3);
    double d = 0;
    if (!normal.ReadV9(zip) || normal.GetSize() != 3 || !zip->ReadValue(d))
        return false;
    m_normal = normal;
    m_d = d;
    return true;
}

bool KaPlane::WriteV9(CZipWrapper* zip) const
{
    return zip && KaObject::WriteV9(zip) && KaFlag::WriteV9(zip) && m_normal.WriteV9(zip) && zip->WriteValue(m_d);
}

unsigned int IsPlaneFlagGuiSelect(const KaObject* obj)
{
    const auto* plane = dynamic_cast<const KaPlane*>(obj);
    return plane ? static_cast<unsigned int>(plane->GetFlag() & KaPlane::kFlagGuiSelect) : 0;
}

unsigned int IsPlaneFlagGuiCheckActive(const KaObject* obj)
{
    const auto* plane = dynamic_cast<const KaPlane*>(obj);
    return plane ? static_cast<unsigned int>(plane->GetFlag() & KaPlane::kFlagActive) : 0;
}
