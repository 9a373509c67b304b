#include "core/points/KaCalcResidualMultiline.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"
#include "tests/support/CapturedDebugOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(KaPoint, ControlFlagTexts)
{
    const char* const xyz[] = {" N ", "X  ", " Y ", "XY ", "  Z", "X Z", " YZ", "XYZ"};
    const char* const digits[] = {"  0", "  1", "  2", " 12", "  3", " 13", " 23", "123"};
    for (int flags = 0; flags < 8; ++flags) {
        EXPECT_STREQ(KaPoint::GetControlCodeAsXYZ(flags), xyz[flags]);
        EXPECT_STREQ(KaPoint::GetControlCodeAs123(flags + 8), digits[flags]) << "only the low three bits count";
    }
    const KaPoint point(7, 1, 2, 3, 5);
    EXPECT_STREQ(point.GetControlFlagsAsXYZ(), "X Z");
    EXPECT_STREQ(point.GetControlFlagsAs123(), " 13");
    EXPECT_TRUE(point.IsControlPoint());
    EXPECT_TRUE(point.IsXControlPoint());
    EXPECT_FALSE(point.IsYControlPoint());
    EXPECT_TRUE(point.IsZControlPoint());
}

TEST(KaPoint, SetAsControlFlagReadsLettersAndDigits)
{
    struct Case {
        const char* text;
        short flags;
    };
    const Case texts[] = {{"xz", 5}, {"N", 0}, {"XYZ", 7}, {"123", 7}, {" 2 ", 2}, {"", 0}, {nullptr, 0}, {"4y", 2}};
    for (const Case& c : texts) {
        KaPoint point(1, 0, 0, 0, 7);
        EXPECT_EQ(point.SetAsControlFlag(c.text), c.flags) << (c.text ? c.text : "null");
        EXPECT_EQ(point.GetControlFlags(), c.flags);
    }
    const std::pair<int, short> numbers[] = {{13, 5}, {0, 0}, {2, 2}, {321, 7}, {-13, 5}, {45, 0}};
    for (const auto& [number, flags] : numbers) {
        KaPoint point;
        EXPECT_EQ(point.SetAsControlFlag(number), flags) << number;
    }
}

TEST(KaPoint, CompareIsIdPlusPhotoNumberAscending)
{
    KaPoint a(5);
    a.SetPhotoNumber(1);
    KaPoint b(4);
    b.SetPhotoNumber(2);
    EXPECT_EQ(a.Compare(&b), 0);
    KaPoint c(9);
    EXPECT_EQ(c.Compare(&a), 3);
    EXPECT_EQ(a.Compare(&c), -3);
    KaPoint big(0x80000000u);
    KaPoint one(1);
    EXPECT_EQ(big.Compare(&one), 0x7FFFFFFF) << "a signed 32-bit difference";

    KaPointList list;
    for (unsigned int id : {7u, 3u, 9u, 1u})
        list.SortedInsert(new KaPoint(id));
    std::string order;
    for (KaPoint* p = list.First(); p; p = p->Next())
        order += std::to_string(p->GetId());
    EXPECT_EQ(order, "1379");
}

TEST(KaPoint, ArithmeticWorksOnCopiesOfTheLeftPoint)
{
    KaPoint left(3, 0, 0, 0, 1);
    left.SetName(L"L");
    left.dx = 1;
    left.r1 = 8;
    KaPoint right(4, 2, 4, 6);
    right.dx = 3;
    right.dz = 2;

    const KaPoint mean = left % right;
    EXPECT_EQ(mean.GetId(), 3u);
    EXPECT_EQ(mean.GetName(), L"L");
    EXPECT_EQ(mean.GetControlFlags(), 1);
    EXPECT_EQ(mean.NextConst(), nullptr);
    EXPECT_EQ(mean.x, 1);
    EXPECT_EQ(mean.y, 2);
    EXPECT_EQ(mean.z, 3);
    EXPECT_EQ(mean.dx, 2);
    EXPECT_EQ(mean.dz, 1);
    EXPECT_EQ(mean.r1, 8);

    const KaPoint sum = left + right;
    const KaPoint difference = left - right;
    EXPECT_EQ(sum.y, 4);
    EXPECT_EQ(sum.dx, 4);
    EXPECT_EQ(difference.z, -6);
    EXPECT_EQ(difference.dz, -2);
    EXPECT_EQ(difference.GetId(), 3u);

    KaPoint scaled = right * 0.5;
    EXPECT_EQ(scaled.x, 1);
    EXPECT_EQ(scaled.dx, 3) << "scaling leaves the deviations";
    scaled = right / 2;
    EXPECT_EQ(scaled.z, 3);
}

TEST(KaPoint, EqualityDistanceAndOrigin)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(KaPoint(1, 1, 2, 3) == KaPoint(2, 1, 2, 3));
    EXPECT_FALSE(KaPoint(1, 1, 2, 3) == KaPoint(1, 1, 2, 3.0000001));
    EXPECT_FALSE(KaPoint(1, nan, 0, 0) == KaPoint(1, nan, 0, 0));
    EXPECT_TRUE(KaPoint(5).IsOrigin());
    EXPECT_TRUE(KaPoint(5, -0.0, 0, 0).IsOrigin());
    EXPECT_FALSE(KaPoint(5, 0, 0, 1e-300).IsOrigin());

    const KaPoint a(1, 1, 2, 3);
    const KaPoint b(2, 4, 6, 15);
    EXPECT_EQ(a.Distance(b), 13);
    EXPECT_EQ(a.DistanceSq(b), 169);
    EXPECT_EQ(a.Distance(&b), 13);
    EXPECT_EQ(a.Distance(nullptr), 0);
    EXPECT_EQ(a.DistanceSq(nullptr), 0);
}

TEST(KaPoint, ColourChannelsAndGrayIntensity)
{
    struct Case {
        std::uint32_t color;
        int red, green, blue, gray;
    };
    const Case cases[] = {
        {0xFFFFFF, 255, 255, 255, 255},
        {0x0000FF, 255, 0, 0, 54},
        {0x00FF00, 0, 255, 0, 182},
        {0xFF0000, 0, 0, 255, 18},
        {0xAB000000, 0, 0, 0, 0},
        {0x102030, 0x30, 0x20, 0x10, (0x30 * 13933 + 0x20 * 46871 + 0x10 * 4732 + 32768) >> 16},
    };
    for (const Case& c : cases) {
        KaPoint point;
        point.SetColor(c.color);
        EXPECT_EQ(point.GetRed(), c.red) << std::hex << c.color;
        EXPECT_EQ(point.GetGreen(), c.green);
        EXPECT_EQ(point.GetBlue(), c.blue);
        EXPECT_EQ(point.GrayIntensity(), c.gray);
    }
}

TEST(KaPoint, CopiesAreUnlinkedAndInitKeepsIdNameAndFlagWord)
{
    KaPointList list;
    KaPoint* first = list.Add(new KaPoint(1, 1, 2, 3, 4));
    first->SetName(L"P");
    first->SetFlag(0x11);
    first->SetPhotoNumber(6);
    first->SetColor(0x123456);
    int photo = 0;
    first->SetPhotoLink(reinterpret_cast<KaPhoto*>(&photo));
    list.Add(new KaPoint(2));

    const KaPoint copy(*first);
    EXPECT_EQ(copy.NextConst(), nullptr);
    EXPECT_EQ(copy.GetName(), L"P");
    EXPECT_EQ(copy.GetFlag(), 0x11);
    EXPECT_EQ(copy.GetPhotoLink(), first->GetPhotoLink());

    KaPoint* second = list.Last();
    *second = copy;
    EXPECT_EQ(second->Previous(), first) << "assignment keeps the list links";
    EXPECT_EQ(second->GetId(), 1u);
    EXPECT_EQ(second->GetColor(), 0x123456u);

    second->init();
    EXPECT_EQ(second->GetId(), 1u);
    EXPECT_EQ(second->GetName(), L"P");
    EXPECT_EQ(second->GetFlag(), 0x11);
    EXPECT_TRUE(second->IsOrigin());
    EXPECT_EQ(second->GetControlFlags(), 0);
    EXPECT_EQ(second->GetPhotoNumber(), 0u);
    EXPECT_EQ(second->GetColor(), 0u);
    EXPECT_EQ(second->GetPhotoLink(), nullptr);
    EXPECT_EQ(second->Previous(), first);
}

TEST(KaPoint, DbgPrintfWritesTheMainMembers)
{
    const testsupport::CapturedDebugOutput output;
    KaPoint point(12, 1.5, -2, 3.25, 3);
    point.SetName(L"B\u00FC");
    point.dz = 0.00005;
    point.DbgPrintf("Title");
    point.DbgPrintf(nullptr);
    EXPECT_EQ(output.Writes(), (std::vector<std::string>{
                         "Title: 12-B\u00FC XY  1.5000 -2.0000 3.2500  0.0000 0.0000 0.0001 ",
                         "12-B\u00FC XY  1.5000 -2.0000 3.2500  0.0000 0.0000 0.0001 ",
                     }));
}

TEST(KaCalcResidualMultiline, RaisesToThePowerThreeToTheNine)
{
    KaPoint point;
    EXPECT_EQ(KaCalcResidualMultiline(&point, 1, 1, 1), 1);
    EXPECT_EQ(KaCalcResidualMultiline(nullptr, -1, 1, -1), 1);
    EXPECT_EQ(KaCalcResidualMultiline(nullptr, 0.9, 1, 1), 0);
    EXPECT_TRUE(std::isinf(KaCalcResidualMultiline(nullptr, 2, 3, 4)));
    const double expected = std::pow(1.0001, 19683);
    EXPECT_NEAR(KaCalcResidualMultiline(nullptr, 1, 1, 1.0001), expected, expected * 1e-9);
}

} // namespace
