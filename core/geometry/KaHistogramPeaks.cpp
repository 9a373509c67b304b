#include "core/geometry/KaHistogramPeaks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <utility>

namespace KasoMath {

namespace {

// A zero difference counts as this small fall, so that a flat run is not a turning point.
constexpr double kFlatStep = -2.2203999918338061e-16;
// Share of the value range by which a peak must stand out.
constexpr double kSelectivity = 0.25;
// Images of this many pixels or more do not fit a grid.
constexpr double kMaxPixels = 1073741824.0;

int Sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

void Plot(ValArray2DXY<unsigned char>& image, double x, double y, unsigned char grey)
{
    if (x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight())
        image(static_cast<int>(x), static_cast<int>(y)) = grey;
}

// Bresenham's walk with a single-precision error term, drawing on pixels and leaving off pixels out.
void DashedLine(ValArray2DXY<unsigned char>& plot, double x0, double y0, double x1, double y1, unsigned char grey, int on,
                int off)
{
    const bool steep = std::fabs(y1 - y0) > std::fabs(x1 - x0);
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const float run = static_cast<float>(x1 - x0);
    const float rise = static_cast<float>(std::fabs(y1 - y0));
    const int step = y1 < y0 ? -1 : 1;
    float error = run / 2;
    int row = static_cast<int>(y0);
    int onLeft = on, offLeft = off;
    for (int i = static_cast<int>(x0); i < static_cast<int>(x1); ++i) {
        if (onLeft > 0) {
            if (steep)
                Plot(plot, row, i, grey);
            else
                Plot(plot, i, row, grey);
            --onLeft;
        } else if (offLeft >= 2) {
            --offLeft;
        } else {
            onLeft = on;
            offLeft = off;
        }
        error -= rise;
        if (error < 0) {
            row += step;
            error += run;
        }
    }
}

} // namespace

void FindHistogramPeaks(const std::vector<double>& values, std::vector<std::int32_t>& peaks)
{
    const std::size_t n = values.size();
    if (n == 0)
        return;
    double lowest = values[0], highest = values[0];
    for (double v : values) {
        if (v < lowest)
            lowest = v;
        if (v > highest)
            highest = v;
    }
    const double sel = (highest - lowest) * kSelectivity;

    // The ends and the turning points, with their bins.
    std::vector<double> x = {values[0]};
    std::vector<std::size_t> ind = {0};
    auto difference = [&values](std::size_t k) {
        const double d = values[k + 1] - values[k];
        return d == 0 ? kFlatStep : d;
    };
    for (std::size_t k = 0; k + 2 < n; ++k) {
        if (difference(k) * difference(k + 1) < 0) {
            x.push_back(values[k + 1]);
            ind.push_back(k + 1);
        }
    }
    x.push_back(values[n - 1]);
    ind.push_back(n - 1);
    const double minMag = *std::min_element(x.begin(), x.end());
    if (x.size() < 3)
        return;

    // Of two first steps in the same direction only one counts.
    const int s1 = Sign(x[1] - x[0]), s2 = Sign(x[2] - x[1]);
    if (s1 == s2) {
        const std::size_t removed = s1 <= 0 ? 1 : 0;
        x.erase(x.begin() + static_cast<std::ptrdiff_t>(removed));
        ind.erase(ind.begin() + static_cast<std::ptrdiff_t>(removed));
    }
    const std::size_t len = x.size();

    std::vector<std::size_t> found;
    double leftMin = minMag, tempMag = minMag;
    std::size_t tempLoc = 0;
    bool foundPeak = false;
    for (std::size_t j = x[0] >= x[1] ? 0 : 1; j < len; j += 2) {
        if (foundPeak) {
            tempMag = minMag;
            foundPeak = false;
        }
        if (x[j] > tempMag && x[j] > leftMin + sel) {
            tempMag = x[j];
            tempLoc = j;
        }
        if (j == len - 1)
            break;
        if (tempMag > x[j + 1] + sel) {
            found.push_back(tempLoc);
            foundPeak = true;
            leftMin = x[j + 1];
        } else {
            leftMin = std::min(leftMin, x[j + 1]);
        }
    }
    if (x[len - 1] > tempMag && x[len - 1] > leftMin + sel)
        found.push_back(len - 1);
    else if (!foundPeak && tempMag > minMag)
        found.push_back(tempLoc);

    for (std::size_t peak : found)
        peaks.push_back(static_cast<std::int32_t>(ind[peak]));
}

void FindHistogramPeaksCircular(const std::vector<double>& values, std::vector<std::int32_t>& peaks)
{
    const std::size_t n = values.size();
    std::vector<double> extended(values);
    extended.insert(extended.end(), values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n / 10));
    std::vector<std::int32_t> found;
    FindHistogramPeaks(extended, found);
    for (std::int32_t peak : found) {
        if (static_cast<std::size_t>(peak) < n)
            peaks.push_back(peak);
    }
}

bool PlotHistogram(ValArray2DXY<unsigned char>& image, const std::vector<double>& values,
                   const std::vector<std::int32_t>& peaks, double scale)
{
    double lo = DBL_MAX, hi = -DBL_MAX;
    for (double v : values) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    if (values.empty())
        lo = hi = 0;
    const double n = static_cast<double>(values.size());
    const double width = n + 10;
    const double rows = (hi - lo) * scale + 10;
    if (!(rows >= 0 && rows < kMaxPixels) || width >= kMaxPixels || width * std::floor(rows) >= kMaxPixels)
        return false;

    ValArray2DXY<unsigned char> drawn(static_cast<int>(width), static_cast<int>(rows));
    std::fill(drawn.Data(), drawn.Data() + drawn.Size(), static_cast<unsigned char>(255));

    if (lo < 0 && hi > 0)
        DashedLine(drawn, 0, 5 - lo * scale, n + 10, 5 - lo * scale, 128, 1, 1);
    else
        DashedLine(drawn, 0, 5, n + 5, 5, 128, 2, 2);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double row = (values[i] - lo) * scale + 5;
        if (std::isfinite(row))
            Plot(drawn, static_cast<double>(i) + 5, std::trunc(row), 0);
    }
    for (std::int32_t peak : peaks) {
        for (int row = 0; row < 5; ++row)
            Plot(drawn, static_cast<double>(peak) + 5, row, 160);
    }
    image = std::move(drawn);
    return true;
}

} // namespace KasoMath
