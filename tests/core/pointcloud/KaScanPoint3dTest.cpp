/*
 * Checks the scan point on its own: what its constructors take over, how the colour, false colour
 * and flag setters act on packed bytes, how intensity and grey are derived, and how a point is
 * written as text. Colours are built by a packing helper and compared as whole words, so a setter
 * that spills into a neighbouring byte shows up. The text tests write through a C file handle into
 * a temporary folder and compare the line read back, character for character.
 */
#include "core/geometry/KaPoint3d.h"
#include "core/pointcloud/KaScanPoint3d.h"
#include "core/points/KaPoint.h"
#include "core/util/KaCLocale.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Red goes into the lowest byte and intensity into the highest: (1, 2, 3, 4) gives 0x04030201.
// Each value is cast before its shift, so an intensity of 128 or more does not reach the sign bit
// of an int. Arguments must lie in 0 to 255, as nothing is masked.
std::uint32_t ScanRgbi(int r, int g, int b, int i)
{
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16
           | static_cast<std::uint32_t>(i) << 24;
}

TEST(KaScanPoint3d, ConstructorsFillTheFieldsTheirSourceHas)
{
    const KaScanPoint3d plain;
    EXPECT_EQ(plain.w, 1.0);
    EXPECT_EQ(plain.GetColorWord(), 0u);

    KaPoint3d p3(1.5, -2.5, 3.5);
    const KaScanPoint3d fromPoint3d(p3);
    EXPECT_EQ(fromPoint3d.x, 1.5);
    EXPECT_EQ(fromPoint3d.z, 3.5);
    EXPECT_EQ(fromPoint3d.w, 1.0);
    EXPECT_FALSE(fromPoint3d.HasNormVector());

    KaPoint point(7, 10.25, 20.5, 30.75);
    point.dx = 0.001;
    point.dy = 0.002;
    point.dz = 0.003;
    point.vx = 0.5f;
    point.vy = -0.5f;
    point.vz = 0.25f;
    point.SetColor(ScanRgbi(1, 2, 3, 4));
    // An image count of 257: only its low byte is a number of measurements; nothing lands in the flags.
    point.SetImageCount(257);
    const KaScanPoint3d fromPoint(point);
    EXPECT_EQ(fromPoint.x, 10.25);
    EXPECT_EQ(fromPoint.y, 20.5);
    EXPECT_EQ(fromPoint.z, 30.75);
    // 0.001 has no exact binary form, so the expected value is the float literal; the double 0.001
    // would not compare equal.
    EXPECT_EQ(fromPoint.sx, 0.001f);
    EXPECT_EQ(fromPoint.sz, 0.003f);
    EXPECT_EQ(fromPoint.nx, 0.5f);
    EXPECT_EQ(fromPoint.ny, -0.5f);
    EXPECT_EQ(fromPoint.nz, 0.25f);
    EXPECT_EQ(fromPoint.GetNbrMeasurements(), 1);
    EXPECT_EQ(fromPoint.GetFlags(), 0);
    EXPECT_FALSE(fromPoint.IsSelected());
    EXPECT_EQ(fromPoint.GetColorWord(), ScanRgbi(1, 2, 3, 4));
}

TEST(KaScanPoint3d, CopyDropsTheFalseColourAndMovesKeepIt)
{
    KaScanPoint3d p(1, 2, 3, ScanRgbi(10, 20, 30, 40));
    p.SetFalseColor(0x123456);
    p.SetFlags(6);
    const KaScanPoint3d copy(p);
    EXPECT_EQ(copy.GetFalseColor(), 0u);
    EXPECT_EQ(copy.GetColorWord(), p.GetColorWord());
    EXPECT_EQ(copy.GetFlags(), 6);

    KaScanPoint3d moved(std::move(p));
    EXPECT_EQ(moved.GetFalseColor(), 0x123456u);
    KaScanPoint3d assigned;
    // Assignment from an lvalue keeps the false colour, unlike the copy constructor above.
    assigned = moved;
    EXPECT_EQ(assigned.GetFalseColor(), 0x123456u);
}

TEST(KaScanPoint3d, SettersReplaceOneByteEach)
{
    KaScanPoint3d p(0, 0, 0, ScanRgbi(1, 2, 3, 4));
    p.SetGreen(200);
    EXPECT_EQ(p.GetColorWord(), ScanRgbi(1, 200, 3, 4));
    // Red comes from the low byte 0xCC. The top byte 0xFF is ignored, so the intensity stays 4.
    p.SetColor(0xFFAABBCC);
    EXPECT_EQ(p.GetColorWord(), ScanRgbi(0xCC, 0xBB, 0xAA, 4));
    EXPECT_EQ(p.GetColor(), 0xAABBCCu);
    p.SetIntensity(99);
    EXPECT_EQ(p.GetIntensityByte(), 99);
    EXPECT_EQ(p.GetRed(), 0xCC);

    p.SetFalseColor(0x010203);
    p.SetFalseBlue(9);
    EXPECT_EQ(p.GetFalseRed(), 3);
    EXPECT_EQ(p.GetFalseGreen(), 2);
    EXPECT_EQ(p.GetFalseBlue(), 9);
}

// Selection is not a single bit beside the other flags: selecting turns 0xF0 into 1, and
// deselecting turns 0xF1 into 0, so the upper bits are lost both ways.
TEST(KaScanPoint3d, SelectionSetsTheWholeFlagByte)
{
    KaScanPoint3d p;
    p.SetFlags(0xF0);
    EXPECT_FALSE(p.IsSelected());
    p.SetSelected(true);
    EXPECT_EQ(p.GetFlags(), 1);
    p.SetFlags(0xF1);
    p.SetSelected(false);
    EXPECT_EQ(p.GetFlags(), 0);
}

TEST(KaScanPoint3d, IntensityAndGreyValue)
{
    struct Case {
        int r, g, b, i;
        int intensity;
        int grey;
    };
    // GetIntensity returns the intensity byte unless it is 0, and then weighs the colour and
    // truncates. GrayIntensity ignores that byte and rounds, hence 7 against 100 in the third
    // case.
    const Case cases[] = {
        {255, 255, 255, 0, 255, 255}, // the weights sum to 1
        {0, 0, 0, 0, 0, 0},
        {100, 100, 100, 7, 7, 100},   // a set intensity byte wins
        {10, 20, 30, 0, 18, 19},      // 2.1 + 14.4 + 2.1 = 18.6, truncated; 1251478 >> 16
        {255, 0, 0, 0, 53, 54},       // 53.55; (13933 · 255 + 32768) >> 16 = 54
        {0, 0, 255, 0, 17, 18},       // 17.85; (4732 · 255 + 32768) >> 16 = 18
    };
    for (const Case& c : cases) {
        const KaScanPoint3d p(0, 0, 0, ScanRgbi(c.r, c.g, c.b, c.i));
        EXPECT_EQ(p.GetIntensity(), c.intensity) << c.r << " " << c.g << " " << c.b << " " << c.i;
        EXPECT_EQ(p.GrayIntensity(), c.grey) << c.r << " " << c.g << " " << c.b;
    }
}

TEST(KaScanPoint3d, NormalIsThereWhenAnyComponentIsNotZero)
{
    KaScanPoint3d p;
    EXPECT_FALSE(p.HasNormVector());
    // Tiny and negative, so a tolerance or a test for values above zero would miss it.
    p.SetNormVector(0, 0, -1e-30f);
    EXPECT_TRUE(p.HasNormVector());
}

std::string AsciiLine(const KaScanPoint3d& p, bool precise, bool colourOnly)
{
    const ScopedTempFolder folder;
    const std::string path = folder.Path("line.txt");
    std::FILE* file = std::fopen(path.c_str(), "w");
    // EXPECT is needed here, because ASSERT works only in functions that return void.
    EXPECT_TRUE(p.WriteAscii(file, precise, colourOnly));
    std::fclose(file);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(KaScanPoint3d, WritesTextLinesOfThreeKinds)
{
    struct Case {
        double x, y, z;
        std::uint32_t colour;
        bool precise;
        bool colourOnly;
        const char* line;
    };
    // The fourth column maps the intensity to byte · 15.625 - 2000, truncated: 200 gives 1125, and
    // white without an intensity byte counts as 255 and gives 1984. Precise lines pad their
    // columns and use nine decimals; doubles near 4500123 are about 9e-10 apart, so the last digit
    // prints as 4. In the last case colourOnly overrides precise and drops the intensity.
    const Case cases[] = {
        {1.5, -2.25, 1000.125, ScanRgbi(10, 20, 30, 128), false, false, "1.500000 -2.250000 1000.125000 0 10 20 30\n"},
        {0, 0, 0, ScanRgbi(0, 0, 0, 0), false, false, "0.000000 0.000000 0.000000 -2000 0 0 0\n"},
        {1, 2, 3, ScanRgbi(255, 255, 255, 0), false, false, "1.000000 2.000000 3.000000 1984 255 255 255\n"},
        {4500123.4567891234, -0.5, 12.000000001, ScanRgbi(1, 22, 255, 200), true, false,
         " 4500123.456789124       -0.500000000       12.000000001 1125   1  22 255\n"},
        {1.25, 2, -3, ScanRgbi(7, 8, 9, 200), true, true, "1.250000 2.000000 -3.000000 7 8 9\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AsciiLine(KaScanPoint3d(c.x, c.y, c.z, c.colour), c.precise, c.colourOnly), c.line);
}

TEST(KaScanPoint3d, WritesDecimalPointsUnderAGermanLocale)
{
    const KaCLocale german(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(AsciiLine(KaScanPoint3d(1.5, 2.5, 3.5, 0), false, true), "1.500000 2.500000 3.500000 0 0 0\n");
}

TEST(KaScanPoint3d, WriteAsciiReportsAFileThatCannotTakeTheLine)
{
    EXPECT_FALSE(KaScanPoint3d().WriteAscii(nullptr, false, false));
    // A valid handle opened for reading only, so it is the write itself that fails.
    std::FILE* readOnly = std::fopen("/dev/null", "r");
    ASSERT_NE(readOnly, nullptr);
    EXPECT_FALSE(KaScanPoint3d().WriteAscii(readOnly, false, false));
    std::fclose(readOnly);
}

} // namespace
