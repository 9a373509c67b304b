/*
 * Runs the scan-line conversion on small test shapes and logs what arrives at the callback. The
 * constructor does the whole run, from copying the points to Process, so the count is final once
 * the object exists. Both tests use the same four corners in opposite order, which lets their logs
 * be compared for an influence of the direction.
 */
#include "core/geometry/KaSelftestScanline.h"

#include "core/logging/KaDebugOutput.h"
#include "core/points/KaPointList.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// y truncated to an int; values beyond the int range stop at its ends.
int TruncatedY(double y)
{
    // The negated comparison also sends NaN to INT_MIN, since the cast below would be undefined
    // for it.
    if (!(y > INT_MIN))
        return INT_MIN;
    return y < INT_MAX ? static_cast<int>(y) : INT_MAX;
}

void RunSelftest(const char* title, std::initializer_list<std::pair<double, double>> corners)
{
    dbgprintf("%s", title);
    KaPointList points;
    for (const auto& [x, y] : corners)
        points.Add(KaPoint(0, x, y, 0));
    const KaSelftestScanline scanLine(points);
    dbgprintf("#Scanlines called %d", scanLine.GetCallCount());
    dbgprintf("***************************");
}

} // namespace

KaSelftestScanline::KaSelftestScanline(const KaPointList& points) : m_ownPolygon(KAPolygon2D)
{
    m_ownPolygon.AddPoint(&points);
    int lower = 0, upper = 0;
    if (const KaPoint* first = points.First()) {
        lower = TruncatedY(first->y);
        for (const KaPoint* p = first; p; p = p->NextConst()) {
            lower = std::min(lower, TruncatedY(p->y));
            upper = std::max(upper, TruncatedY(p->y));
        }
    }
    // Computed in long long, because the difference of two ints can exceed the int range.
    const long long n = static_cast<long long>(upper) - lower;
    // The test corners give lower 0 and upper 120, so n is 120 and there are 121 scan lines.
    SetRange(&m_ownPolygon, n > INT_MAX ? INT_MAX : static_cast<int>(n), lower, upper, 1);
    CreateEdgeTable();
    // Reaches this class's Callback_Line, because the base and all members are complete once the
    // constructor body runs.
    Process();
}

bool KaSelftestScanline::Callback_Line()
{
    dbgprintf("Scanline iY %d, dy %f, xmin %f, xmax %f", GetCurrentIndex(), GetCurrentY(), GetSpanXMin(),
              GetSpanXMax());
    ++m_calls;
    return true;
}

void SelftestKaScanLine()
{
    RunSelftest("Selftest KaScanline, Test 0 Uhrzeigersinn", {{0, 0}, {0, 119}, {112, 120}, {113, 0}});
    RunSelftest("Selftest KaScanline, Test 1 Gegenuhrzeigersinn", {{0, 0}, {113, 0}, {112, 120}, {0, 119}});
}
