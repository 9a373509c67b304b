/*
 * Checks unit conversion from the bare factors up to whole points. Lengths go through a factor to
 * metres and angles through a factor to radians, and a conversion multiplies by the ratio of two
 * such factors. Values and points are converted in place, while angles come back as a result. The
 * last test finds the unit in a text instead.
 */
#include "core/geometry/KaUnit.h"
#include "core/points/KaPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Raw codes in the tables pin the numeric values of the enumerators and allow codes such as −1,
// whose factor is 1.
eKaUnit Unit(int code) { return static_cast<eKaUnit>(code); }
eKaAngleUnit UnitAngle(int code) { return static_cast<eKaAngleUnit>(code); }

TEST(KaUnit, FactorsToMetresAndRadians)
{
    struct Case {
        int unit;
        double factor;
    };
    const Case cases[] = {
        {0, 1},      {1, 0.001},  {2, 0.01},
        {3, 1},      {4, 1e-6},   {5, 0.3048},
        {6, 0.0254}, {7, 1},      {8, 1},
        {-1, 1},     {10, 0.017453292519943295},
        {11, 0.015707963267948967},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetUnitFactor(Unit(c.unit)), c.factor) << "unit " << c.unit;
    // (π / 180) / (π / 200) = 200 / 180, so a degree is about 1.11 gon.
    EXPECT_DOUBLE_EQ(GetUnitFactor(KaUnitDegree, KaUnitGon), 200.0 / 180.0);
}

TEST(KaUnit, ConvertsValuesAndPoints)
{
    double value = 1500;
    ConvertUnit(&value, KaUnitMillimeter, KaUnitMeter);
    EXPECT_DOUBLE_EQ(value, 1.5);
    value = 1;
    ConvertUnit(&value, KaUnitFoot, KaUnitInch);
    EXPECT_NEAR(value, 12, 1e-12);

    KaPoint point(9, 1, -2, 3, KaPoint::kControlZ);
    point.SetName(L"P9");
    point.SetFlag(4);
    point.dx = 0.5;
    point.dy = 0.25;
    point.dz = -1;
    point.r1 = 7;
    point.vx = 8;
    point.SetColor(0x123456);
    // Only the coordinates and dx, dy, dz are scaled; r1, vx and the attributes keep their values.
    MultiplyKaPoint(&point, 2);
    EXPECT_EQ(point.x, 2);
    EXPECT_EQ(point.y, -4);
    EXPECT_EQ(point.z, 6);
    EXPECT_EQ(point.dx, 1);
    EXPECT_EQ(point.dy, 0.5);
    EXPECT_EQ(point.dz, -2);
    EXPECT_EQ(point.r1, 7);
    EXPECT_EQ(point.vx, 8);
    EXPECT_EQ(point.GetId(), 9u);
    EXPECT_EQ(point.GetName(), L"P9");
    EXPECT_EQ(point.GetFlag(), 4);
    EXPECT_EQ(point.GetControlFlags(), KaPoint::kControlZ);
    EXPECT_EQ(point.GetColor(), 0x123456u);

    ConvertUnit(&point, KaUnitMillimeter, KaUnitMeter);
    EXPECT_DOUBLE_EQ(point.x, 0.002);
    EXPECT_DOUBLE_EQ(point.dz, -0.002);
}

TEST(KaUnit, ConvertsAngles)
{
    struct Case {
        double value;
        int from;
        int to;
        double expected;
    };
    // Code 2 is degrees and 3 is gon; 1 and 7 both act as radians. So 100 gon · π / 200 = π / 2.
    const Case cases[] = {
        {180, 2, 3, 200},
        {100, 3, 1, std::numbers::pi / 2},
        {1, 0, 0, 1},
        {std::numbers::pi, 1, 2, 180},
        {-90, 2, 7, -std::numbers::pi / 2},
        {400, 3, 2, 360},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ConvertAngle(c.value, UnitAngle(c.from), UnitAngle(c.to)), c.expected, 1e-12)
            << c.value << " from " << c.from << " to " << c.to;
}

TEST(KaUnit, RecognisesTheFirstUnitATextContains)
{
    struct Case {
        const wchar_t* text;
        eKaUnit unit;
    };
    // Neither case nor surrounding text matters, and a null text is allowed.
    const Case cases[] = {
        {L"[MM]", KaUnitMillimeter},
        {L"Meter", KaUnitMeter},
        {L"millimeter", KaUnitMeter},
        {L"Inch", KaUnitInch},
        {L"feet", KaUnitUnknown},
        {L"Pixel", KaUnitPixel},
        {L"\u00B5m", KaUnitMicrometer},
        {L"X [\u00B5M]", KaUnitMicrometer},
        {L"Y [cm]", KaUnitCentimeter},
        {L"Height (ft)", KaUnitFoot},
        {L"", KaUnitUnknown},
        {nullptr, KaUnitUnknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetKaUnit(c.text), c.unit) << (c.text ? c.text : L"(null)");
}

} // namespace
