#include "core/geometry/KaHistogramPeaks.h"
#include "core/geometry/ValArray2DXY.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace histogram_peaks_test {
namespace {

using Peaks = std::vector<std::int32_t>;

using HistogramImage = ValArray2DXY<unsigned char>;

// The columns of row y that hold grey, as a string of 'x' and '.'.
std::string Row(const HistogramImage& image, int y, unsigned char grey)
{
    std::string row;
    for (int x = 0; x < image.GetWidth(); ++x)
        row += image(x, y) == grey ? 'x' : '.';
    return row;
}

TEST(FindHistogramPeaks, PeaksThatStandOutOfTheirValleys)
{
    const struct {
        const char* what;
        std::vector<double> values;
        Peaks peaks;
    } cases[] = {
        {"a peak too low on its left", {0, 1, 0, 5, 0}, {3}},
        {"monotone", {1, 2, 3, 4}, {}},
        {"two equal peaks", {0, 10, 0, 0, 10, 0}, {1, 4}},
        {"the last bin", {0, 1, 0, 9}, {3}},
        {"the first bin", {9, 0, 1, 0}, {0}},
        {"a flat top counts at its first bin", {0, 5, 5, 5, 0}, {1}},
        {"flat", {3, 3, 3, 3, 3}, {}},
        {"falling", {4, 3, 2, 1}, {}},
        {"three peaks", {0, 8, 1, 0, 9, 2, 0, 7, 0}, {1, 4, 7}},
        {"a small bump between two peaks", {0, 10, 4, 5, 4, 10, 0}, {1, 5}},
        {"no bins", {}, {}},
        {"one bin", {5}, {}},
        {"two bins", {0, 5}, {}},
    };
    for (const auto& c : cases) {
        Peaks peaks;
        KasoMath::FindHistogramPeaks(c.values, peaks);
        EXPECT_EQ(peaks, c.peaks) << c.what;
    }

    // The output is appended to.
    Peaks twice;
    KasoMath::FindHistogramPeaks({0, 10, 0, 0, 10, 0}, twice);
    KasoMath::FindHistogramPeaks({0, 10, 0, 0, 10, 0}, twice);
    EXPECT_EQ(twice, (Peaks{1, 4, 1, 4}));
}

TEST(FindHistogramPeaksCircular, PeaksAcrossTheEnd)
{
    // 20 bins: the first 2 are appended before the search, so that the rise in the last bin is seen to
    // go on to the peak in bin 0.
    std::vector<double> across(20, 0.0);
    across[19] = 6;
    across[0] = 9;
    across[1] = 3;
    across[10] = 8;
    Peaks peaks;
    KasoMath::FindHistogramPeaks(across, peaks);
    EXPECT_EQ(peaks, (Peaks{0, 10, 19})) << "without wrapping the last bin is a peak of its own";
    peaks.clear();
    KasoMath::FindHistogramPeaksCircular(across, peaks);
    EXPECT_EQ(peaks, (Peaks{0, 10}));

    // Appended to what the output held.
    peaks = {99};
    KasoMath::FindHistogramPeaksCircular(across, peaks);
    EXPECT_EQ(peaks, (Peaks{99, 0, 10}));

    // Fewer than 10 bins append nothing.
    peaks.clear();
    KasoMath::FindHistogramPeaksCircular({0, 1, 0, 5, 0}, peaks);
    EXPECT_EQ(peaks, (Peaks{3}));
    peaks.clear();
    KasoMath::FindHistogramPeaksCircular({}, peaks);
    KasoMath::FindHistogramPeaksCircular({2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, peaks);
    EXPECT_TRUE(peaks.empty());
}

TEST(PlotHistogram, ValuesPeaksAndBaseLine)
{
    HistogramImage image;
    ASSERT_TRUE(KasoMath::PlotHistogram(image, {-1, 1}, {1}, 10));
    EXPECT_EQ(image.GetWidth(), 12);
    EXPECT_EQ(image.GetHeight(), 30);
    // The base line at value 0, dashed one on, one off, over the whole width.
    EXPECT_EQ(Row(image, 15, 128), "x.x.x.x.x.x.");
    EXPECT_EQ(image(5, 5), 0) << "value -1";
    EXPECT_EQ(image(6, 25), 0) << "value 1";
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(Row(image, row, 160), "......x.....") << row;
    EXPECT_EQ(image(6, 5), 255);

    // A range without 0: the base line at the bottom, two on and two off, up to column n + 5.
    ASSERT_TRUE(KasoMath::PlotHistogram(image, {2, 3, 2.5, 2}, {}, 4));
    EXPECT_EQ(image.GetWidth(), 14);
    EXPECT_EQ(image.GetHeight(), 14);
    EXPECT_EQ(Row(image, 5, 128), "xx..x.........") << "values in row 5 are drawn over it";
    EXPECT_EQ(Row(image, 5, 0), ".....x..x.....");
    EXPECT_EQ(Row(image, 9, 0), "......x.......");
    EXPECT_EQ(Row(image, 7, 0), ".......x......");

    // No bins: an empty range.
    ASSERT_TRUE(KasoMath::PlotHistogram(image, {}, {}, 10));
    EXPECT_EQ(image.GetWidth(), 10);
    EXPECT_EQ(image.GetHeight(), 10);
    EXPECT_EQ(Row(image, 5, 128), "xx..x.....");

    // Peaks and values outside the image are left out; values that are not numbers too.
    ASSERT_TRUE(KasoMath::PlotHistogram(image, {0, std::numeric_limits<double>::quiet_NaN(), 1}, {-9, 40}, 1));
    EXPECT_EQ(image.GetHeight(), 11);
}

TEST(PlotHistogram, RefusesImagesThatCannotBeMade)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        std::vector<double> values;
        double scale;
    } cases[] = {
        {"infinite value", {0, inf}, 1},
        {"scale not a number", {0, 1}, std::numeric_limits<double>::quiet_NaN()},
        {"too many rows", {0, 1}, 1e12},
        {"too many pixels", {0, 1}, 1e8},
        {"negative height", {0, 1}, -20},
    };
    for (const auto& c : cases) {
        HistogramImage image(3, 2);
        image(2, 1) = 7;
        EXPECT_FALSE(KasoMath::PlotHistogram(image, c.values, {}, c.scale)) << c.what;
        EXPECT_EQ(image.GetWidth(), 3) << c.what;
        EXPECT_EQ(image.GetHeight(), 2) << c.what;
        EXPECT_EQ(image(2, 1), 7) << c.what;
    }
}

} // namespace
} // namespace histogram_peaks_test
