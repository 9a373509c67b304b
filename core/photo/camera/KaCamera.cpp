/*
 * Converts image coordinates between measured and corrected positions for a camera, and copies and
 * prints its values. Adjust and InvAdjust refuse id 0, then prefer the pair of model cameras, and
 * fall back on the radial model of kinds 0 and 1 only without one. The forward radial correction
 * is a closed formula in CorrectRadial; the inverse starts from a shared table and is refined by
 * running that same formula, so both directions must stay in step. Display names of model codes
 * live apart from the cameras in one process-wide map behind a mutex.
 */
#include "core/photo/camera/KaCamera.h"

#include "core/logging/KaDebugOutput.h"
#include "core/photo/camera/KaInvAdjustTable.h"
#include "core/photo/camera/KaInvAdjustTableList.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"
#include "core/util/KaNumberText.h"
#include "core/util/KaTextCodec.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

namespace {

class LocalNames {
public:
    void Set(std::int32_t code, const wchar_t* name)
    {
        std::lock_guard lock(m_mutex);
        m_names[code] = name;
    }
    // Returns a copy made under the lock, so the caller keeps no reference into a map that another
    // thread may change.
    std::wstring Get(std::int32_t code) const
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_names.find(code);
        return it == m_names.end() ? std::wstring() : it->second;
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::int32_t, std::wstring> m_names;
};

LocalNames& Names()
{
    static LocalNames names;
    return names;
}

} // namespace

KaCamera::KaCamera() = default;

// The base constructor brings the flag word over; the assignment does the rest but leaves flags
// alone, so both steps are needed.
KaCamera::KaCamera(const KaCamera& other)
    : TKaFlagListnode<KaCamera>(other)
{
    *this = other;
}

KaCamera::KaCamera(unsigned int id, double c, double xh, double yh, double a1, double a2, double r0,
                   const char* name)
    : TKaFlagListnode<KaCamera>(id, string2wstring(name))
    , C(c)
    , XH(xh)
    , YH(yh)
    , A1(a1)
    , A2(a2)
    , R0(r0)
{
}

KaCamera::KaCamera(KaReaderObject* reader, bool full)
{
    if (full)
        ReadFullData(reader);
    else
        Read(reader);
}

KaCamera::~KaCamera() = default;

KaCamera& KaCamera::operator=(const KaCamera& other)
{
    if (this == &other)
        return *this;
    CopyValues(other);
    m_cacheInX = m_cacheInY = m_cacheOutX = m_cacheOutY = 0;
    m_libModelCode = other.m_libModelCode;
    m_calibFlags = other.m_calibFlags;
    m_pair = other.m_pair ? std::make_unique<KaCameraPair>(*other.m_pair) : nullptr;
    return *this;
}

void KaCamera::CopyValues(const KaCamera& other)
{
    // Assigns through KaListnode, not the flag base, which is what keeps this camera's own flag
    // word. A new value member must be added to this list or copies will lose it.
    KaListnode::operator=(other);
    kind = other.kind;
    C = other.C;
    XH = other.XH;
    YH = other.YH;
    A1 = other.A1;
    A2 = other.A2;
    R0 = other.R0;
    CV = other.CV;
    XHV = other.XHV;
    YHV = other.YHV;
    A3 = other.A3;
    A4 = other.A4;
    A5 = other.A5;
    A6 = other.A6;
    C1 = other.C1;
    C2 = other.C2;
    B1 = other.B1;
    B2 = other.B2;
    K1 = other.K1;
    K2 = other.K2;
    K3 = other.K3;
    K4 = other.K4;
    K5 = other.K5;
    Omega = other.Omega;
    SX1 = other.SX1;
    SX2 = other.SX2;
    RM = other.RM;
}

// A relative factor, not a length: callers multiply it by the coordinate. With A1 = 0.0001, A2 = 0
// and R0 = 10, r = 5 gives 0.0001 · (25 − 100) = −0.0075, and r = 10 gives 0. Returning 0 at the
// centre does not alter a correction, as the factor would meet coordinates of 0 there.
double KaCamera::CalcdrA1A2(double r) const
{
    if (r == 0.0)
        return 0.0;
    const double r2 = r * r;
    const double r02 = R0 * R0;
    return A1 * (r2 - r02) + A2 * (r2 * r2 - r02 * r02);
}

double KaCamera::CalcdrA1A2(double x, double y) const { return CalcdrA1A2(std::sqrt(x * x + y * y)); }

double KaCamera::CalcdrA1A2A3(double r) const
{
    if (r == 0.0)
        return 0.0;
    const double r2 = r * r;
    const double r02 = R0 * R0;
    return A1 * (r2 - r02) + A2 * (r2 * r2 - r02 * r02) + A3 * (r2 * r2 * r2 - r02 * r02 * r02);
}

double KaCamera::CalcdrA1A2A3(double x, double y) const { return CalcdrA1A2A3(std::sqrt(x * x + y * y)); }

double KaCamera::Calcd(double x, double y) const
{
    const double r2 = x * x + y * y;
    const double r02 = R0 * R0;
    return A1 * (r2 - r02) + A2 * (r2 * r2 - r02 * r02);
}

double KaCamera::CalcDistortA1A2(double& dx, double& dy, double x, double y) const
{
    const double d = CalcdrA1A2(std::sqrt(x * x + y * y));
    dx = -x * d;
    dy = -y * d;
    return d;
}

double KaCamera::Calc_r(double x, double y) const { return std::sqrt(x * x + y * y); }

double KaCamera::Calc_drForGraph(double x, double y) const
{
    // Kinds 0 and 1 are asked before the pair, unlike in Adjust, so they give their own radial
    // factor even when a pair exists.
    if (IsOldKaso() || IsTs15())
        return CalcdrA1A2(x, y);
    if (m_pair) {
        double cx = x;
        double cy = y;
        m_pair->Correct(cx, cy);
        return cx - x;
    }
    return 0.0;
}

// By the triangle inequality this sum is an upper bound for the distance between the two principal
// points.
double KaCamera::GetXhYhRadius() const { return std::hypot(XHV, YHV) + std::hypot(XH, YH); }

void KaCamera::SetTs15(double cv, double xhv, double yhv)
{
    CV = cv;
    XHV = xhv;
    YHV = yhv;
    kind = KaCameraTs15;
    RM = 8;
    // C now holds the new constant and CV the former C: with C = 28 and cv = 30 the camera ends
    // with C = 30 and CV = 28.
    std::swap(C, CV);
}

bool KaCamera::CorrectRadial(double& x, double& y) const
{
    if (IsOldKaso()) {
        // The result is relative to the principal point, not the image origin. With XH = 1, YH =
        // 0, A1 = 0.0001, A2 = 0 and R0 = 10, the point (6, 0) becomes (5, 0), the factor is
        // −0.0075 and x ends as 5.0375.
        x -= XH;
        y -= YH;
        const double d = CalcdrA1A2(x, y);
        x -= x * d;
        y -= y * d;
        return true;
    }
    if (IsTs15()) {
        // The factor comes from the distance to (XH, YH) but is applied to coordinates reduced by
        // (XHV, YHV), so it has to be computed before x and y are shifted.
        const double d = CalcdrA1A2(x - XH, y - YH);
        x -= XHV;
        y -= YHV;
        x -= x * d;
        y -= y * d;
        return true;
    }
    return false;
}

bool KaCamera::Adjust(double& x, double& y) const
{
    if (GetId() == 0)
        return false;
    if (m_pair) {
        m_pair->Correct(x, y);
        return true;
    }
    return CorrectRadial(x, y);
}

bool KaCamera::Adjust(KaPoint* point) const { return point && Adjust(point->x, point->y); }

bool KaCamera::Adjust(KaPointList* list) const
{
    if (!list)
        return false;
    bool all = true;
    // Adjust stands left of && so that it runs for every point, even after one has failed. An
    // empty list gives true.
    for (KaPoint* point = list->First(); point; point = point->Next())
        all = Adjust(point) && all;
    return all;
}

bool KaCamera::InvAdjust(double& x, double& y)
{
    if (GetId() == 0)
        return false;
    if (m_pair) {
        m_pair->Distort(x, y);
        return true;
    }
    if (IsOldKaso() || IsTs15())
        return InvAdjustByTable(x, y);
    // Adjust corrects no other kind, so neither does its inverse.
    return IsPinholeCamera();
}

bool KaCamera::InvAdjust(KaPoint* point) { return point && InvAdjust(point->x, point->y); }

bool KaCamera::InvAdjust(KaPointList* list)
{
    if (!list)
        return false;
    bool all = true;
    for (KaPoint* point = list->First(); point; point = point->Next())
        all = InvAdjust(point) && all;
    return all;
}

bool KaCamera::InvAdjustByTable(double& x, double& y)
{
    // The local shared_ptr keeps the table alive for this call even if the shared list lets go of
    // it meanwhile.
    const std::shared_ptr<const KaInvAdjustTable> table = KaInvAdjustTableList::Instance().For(*this);
    // The lookup works on copies, so x and y are still untouched when it fails.
    double rx = x;
    double ry = y;
    if (!table->Lookup(rx, ry))
        return false;
    // The lookup interpolates each axis on its own, a micrometre off where the distortion couples the
    // axes; two fixed-point steps on the correction take that to below a nanometre.
    for (int step = 0; step < 2; ++step) {
        // Correcting the estimate shows how far it misses the target (x, y), and that miss is
        // subtracted. In the example at CorrectRadial, target 5.0375 and estimate 6.001 give
        // 5.0385025; subtracting 0.0010025 leaves 5.9999975, close to the true 6. Both axes are
        // corrected from the same estimate before either changes.
        double cx = rx;
        double cy = ry;
        CorrectRadial(cx, cy);
        rx -= cx - x;
        ry -= cy - y;
    }
    // The input must be stored before the next two assignments overwrite x and y with the result.
    m_cacheInX = x;
    m_cacheInY = y;
    m_cacheOutX = x = rx;
    m_cacheOutY = y = ry;
    return true;
}

void KaCamera::DeleteInvAdjustTables() { KaInvAdjustTableList::Instance().Clear(); }

bool KaCamera::SetLocalAutoLibName(std::int32_t code, const wchar_t* name)
{
    if (!name)
        return false;
    Names().Set(code, name);
    return true;
}

std::wstring KaCamera::GetLocalAutoLibName(std::int32_t code) { return Names().Get(code); }

void KaCamera::DbgPrintf(const char* prefix) const
{
    const char* p = prefix ? prefix : "";
    switch (kind) {
    case KaCameraPinholeOnly:
        dbgputs(StringPrintfC("%s Pinhole c %.4f", p, C).c_str());
        break;
    case KaCameraKaso:
        dbgputs(StringPrintfC("%s Kaso c %.4f, xh %.4f, yh %.4f, a1 %.4f, a2 %.4f, r0 %.4f", p, C, XH, YH, A1, A2, R0)
                    .c_str());
        break;
    case KaCameraTs15:
        dbgputs(StringPrintfC("%s Viva c %.4f, xh %.4f, yh %.4f, a1 %.4f, a2 %.4f, r0 %.4f | cViva %.4f, "
                              "xhViva %.4f, yhViva %.4f",
                              p, C, XH, YH, A1, A2, R0, CV, XHV, YHV)
                    .c_str());
        break;
    default:
        break;
    }
}

void KaCamera::DbgTestInvAdjust(double range)
{
    dbgputs("Valid x1 y2 -> adjust -> invadjust -> diff");
    // With RM = 8 each axis runs from −8 to 7.5 in steps of 0.5, giving 32 · 32 = 1024 lines. An
    // extent of 0 prints only the heading and the final line.
    const double a = RM != 0.0 ? RM : range;
    double maxX = 0.0;
    double maxY = 0.0;
    for (double x = -a; x < a; x += 0.5) {
        for (double y = -a; y < a; y += 0.5) {
            double ax = x;
            double ay = y;
            // Return values are ignored: where only the inverse fails, the difference shows the
            // uncorrected distortion, and a camera with id 0 shows zero differences throughout.
            Adjust(ax, ay);
            double ix = ax;
            double iy = ay;
            InvAdjust(ix, iy);
            const double dx = ix - x;
            const double dy = iy - y;
            maxX = std::max(maxX, std::abs(dx));
            maxY = std::max(maxY, std::abs(dy));
            dbgputs(StringPrintfC("(%6.2f %6.2f) -> (%6.3f %6.3f) -> (%7.3f %7.3f) : %5.2f \u00B5m %5.2f \u00B5m", x, y,
                                  ax, ay, ix, iy, dx * 1000.0, dy * 1000.0)
                        .c_str());
        }
    }
    // These maxima are in millimetres, while the lines above give micrometres.
    dbgputs(StringPrintfC("Max Diff:  %8.5f %8.5f", maxX, maxY).c_str());
}
