/*
 * Tabulates the forward correction on a regular grid of measured positions and inverts it by
 * search. The constructor stores the camera's values as a key and fills the grid with Adjust;
 * Lookup then finds the cell whose corrected edges enclose a point and interpolates back to a
 * measured position. HasKey and IsFor compare the key, which tells a caller whether the table
 * still fits a camera.
 */
#include "core/photo/camera/KaInvAdjustTable.h"

#include "core/photo/camera/KaCamera.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// Cells are named by their upper node, so cell indices run from 1 to 780; node 390 lies at
// position 0.
constexpr int kLast = KaInvAdjustTable::kCells - 1;
constexpr int kCenter = kLast / 2;
// Unit steps the lookup may walk from the bisection's cell to the one that brackets the point.
constexpr int kMaxWalk = 60;

double ExtentOf(const KaCamera& camera)
{
    if (camera.RM != 0.0)
        return camera.RM;
    if (camera.IsOldKaso())
        return 30.0;
    if (camera.IsTs15())
        return 8.0;
    // With extent 0 the range test in Lookup rejects every point.
    return 0.0;
}

int ClampIndex(int i) { return std::clamp(i, 1, kLast); }

} // namespace

KaInvAdjustTable::KaInvAdjustTable(const KaCamera& camera, int threads)
    : m_key(MakeKey(camera))
    , m_extent(ExtentOf(camera))
    , m_step(2.0 * m_extent / kLast)
    , m_grid(static_cast<std::size_t>(kCells) * kCells * 2)
{
    const int count = std::max(threads, 1);
    double* grid = m_grid.data();
    const double step = m_step;
    // The library's one parallel loop: each row on its own, Adjust only reads the camera.
#ifdef _OPENMP
#pragma omp parallel for schedule(static) num_threads(count)
#else
    static_cast<void>(count);
#endif
    for (int i = 0; i < kCells; ++i) {
        for (int j = 0; j < kCells; ++j) {
            double x = step * (i - kCenter);
            double y = step * (j - kCenter);
            camera.Adjust(x, y);
            grid[Index(i, j)] = x;
            grid[Index(i, j) + 1] = y;
        }
    }
}

KaInvAdjustTable::Key KaInvAdjustTable::MakeKey(const KaCamera& camera)
{
    // Comparing bits makes a NaN equal to itself and 0.0 differ from -0.0. HasKey relies on id and
    // C being the first two entries.
    const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
    return {camera.GetId(), bits(camera.C), static_cast<std::uint32_t>(camera.kind), bits(camera.XH),
            bits(camera.YH), bits(camera.XHV), bits(camera.YHV), bits(camera.A1), bits(camera.A2),
            bits(camera.R0), bits(camera.RM)};
}

bool KaInvAdjustTable::HasKey(unsigned int id, double c) const
{
    return m_key[0] == id && m_key[1] == std::bit_cast<std::uint64_t>(c);
}

bool KaInvAdjustTable::IsFor(const KaCamera& camera) const { return m_key == MakeKey(camera); }

bool KaInvAdjustTable::Lookup(double& x, double& y) const
{
    // Written as a negation so that NaN is rejected too.
    if (!(std::abs(x) < m_extent && std::abs(y) < m_extent))
        return false;
    int lowI = 1, highI = kLast, lowJ = 1, highJ = kLast;
    int i = 0;
    int j = 0;
    bool foundI = false;
    bool foundJ = false;
    // Both axes are bisected together because corrected X also depends on j and corrected Y on i.
    // An axis that is found keeps its index, since its bounds no longer move.
    while (!(foundI && foundJ) && lowI <= highI && lowJ <= highJ) {
        i = ClampIndex((lowI + highI) / 2);
        j = ClampIndex((lowJ + highJ) / 2);
        if (!foundI) {
            if (x < CorrectedX(i - 1, j))
                highI = i - 1;
            else if (x > CorrectedX(i, j))
                lowI = i + 1;
            else
                foundI = true;
        }
        if (!foundJ) {
            if (y < CorrectedY(i, j - 1))
                highJ = j - 1;
            else if (y > CorrectedY(i, j))
                lowJ = j + 1;
            else
                foundJ = true;
        }
    }
    // An axis may have been found against an index of the other axis that changed later, so the
    // cell is corrected here.
    for (int step = 0; step < kMaxWalk; ++step) {
        const int di = x < CorrectedX(i - 1, j) ? -1 : (x > CorrectedX(i, j) ? 1 : 0);
        const int dj = y < CorrectedY(i, j - 1) ? -1 : (y > CorrectedY(i, j) ? 1 : 0);
        if (di == 0 && dj == 0)
            break;
        i = ClampIndex(i + di);
        j = ClampIndex(j + dj);
    }
    const double spanX = CorrectedX(i, j) - CorrectedX(i - 1, j);
    const double spanY = CorrectedY(i, j) - CorrectedY(i, j - 1);
    if (spanX == 0.0 || spanY == 0.0)
        return false;
    // a and b are fractional node indices. With extent 30 the step is 60 / 780 = 0.0769; a point
    // halfway across cell i = 391 gives a = 390.5 and x = 0.0385.
    const double a = (i - 1) + (x - CorrectedX(i - 1, j)) / spanX;
    const double b = (j - 1) + (y - CorrectedY(i, j - 1)) / spanY;
    x = m_step * (a - kCenter);
    y = m_step * (b - kCenter);
    return true;
}
