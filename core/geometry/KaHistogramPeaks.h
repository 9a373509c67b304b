#pragma once
// Peaks of a histogram (one double per bin, bin i holds value i), also of a circular one, and a plot of
// a histogram with its peaks as a grey-value image for inspection.

#include "core/KasoExport.h"
#include "core/geometry/ValArray2DXY.h"

#include <cstdint>
#include <vector>

namespace KasoMath {

// Appends to peaks, in ascending order, the bins of the peaks that rise above the valleys on both sides
// by more than a quarter of the value range. Fewer than three bins, or none, have no peak.
KASO_API void FindHistogramPeaks(const std::vector<double>& values, std::vector<std::int32_t>& peaks);
// The same for a histogram whose last bin neighbours its first: a peak across the end is found whole.
KASO_API void FindHistogramPeaksCircular(const std::vector<double>& values, std::vector<std::int32_t>& peaks);

// Draws the plot into image: n + 10 columns and (max - min)·scale + 10 rows (scale in rows per unit of
// value; an empty histogram counts as one range of 0), white, with a dashed grey base line at value 0 (at
// the bottom when 0 is not inside the range), each value as a black pixel in column bin + 5, and each peak
// as a grey mark in rows 0 to 4. False, the image unchanged, when the image would not fit a grid (2^30
// pixels) or its height is not a number.
KASO_API bool PlotHistogram(ValArray2DXY<unsigned char>& image, const std::vector<double>& values,
                            const std::vector<std::int32_t>& peaks, double scale);

} // namespace KasoMath
