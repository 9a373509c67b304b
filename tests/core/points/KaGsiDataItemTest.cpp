/*
 * Checks the way from a line of GSI survey text to a point: the line is cut into words, the words
 * are decoded into name, number, lengths and angles in the unit asked for, and a file of such
 * lines fills a point list. The samples mix words of 8 and of 16 data characters; lines of the
 * longer kind start with a star.
 */
#include "core/points/GsiLineItemizer.h"
#include "core/points/KaGsiDataItem.h"
#include "core/points/KaPointList.h"

#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

namespace {

// The shortest word has 15 characters, such as "110001+00000A12", so a blank can end a word only
// from the sixteenth character on.
TEST(GsiWords, AreCutAtBlanksAndStarsFromTheirSixteenthCharacterOn)
{
    const std::vector<std::string> gsi8 = {"110001+00000A12", "81..00+00012345", "82..00-00001000"};
    EXPECT_EQ(GsiLineItemizer("110001+00000A12 81..00+00012345 82..00-00001000\r\n").Words(), gsi8);
    EXPECT_EQ(GsiLineItemizer("*110001+0000000000000017 83..00+0000000000001234 ").Words(),
              (std::vector<std::string>{"110001+0000000000000017", "83..00+0000000000001234"}));
    // The blanks are the 11th and 14th characters, too early for a cut, so the line stays whole.
    EXPECT_EQ(GsiLineItemizer("!Kommentar 81 82").Words(), std::vector<std::string>{"!Kommentar 81 82"});
    EXPECT_TRUE(GsiLineItemizer("   \n").Words().empty());
    // After 1490 blanks only 1499 - 1490 = 9 characters of the word are left.
    const std::string longLine = std::string(1490, ' ') + "81..00+00012345";
    EXPECT_EQ(GsiLineItemizer(longLine).Words(), std::vector<std::string>{"81..00+00"}) << "only 1499 characters count";
}

TEST(GsiDataItem, DecodesNumbersNamesLengthsAndAngles)
{
    const KaGsiDataItem item("110001+00000A12 21.102+10000000 31..08+00012345 81..00+00012345 82..06+00012345");
    EXPECT_EQ(item.GetPointName(), "A12");
    EXPECT_EQ(item.GetPointNumber(), 12);
    // The digit before the sign gives the unit. With 0 the value is in millimetres, 12345 mm =
    // 12.345 m; with 6 it is in tenths of that, 1.2345 m; with 8 in hundredths, 0.12345 m.
    EXPECT_DOUBLE_EQ(item.GetData(KaGsiDataItem::BitEasting, KaUnitMeter), 12.345);
    EXPECT_DOUBLE_EQ(item.GetData(KaGsiDataItem::BitNorthing, KaUnitMeter), 1.2345);
    EXPECT_DOUBLE_EQ(item.GetData(KaGsiDataItem::BitNorthing, KaUnitMillimeter), 1234.5);
    EXPECT_DOUBLE_EQ(item.GetData(KaGsiDataItem::BitSlopeDistance, KaUnitMeter), 0.12345);
    // Unit digit 2 stands for gon with five decimals: 10000000 is 100 gon, a right angle.
    EXPECT_DOUBLE_EQ(item.GetData(KaGsiDataItem::BitHorizontalAngle, KaAngleRadian), M_PI / 2);
    EXPECT_DOUBLE_EQ(item.GetData(KaGsiDataItem::BitHorizontalAngle, KaAngleGon), 100);
    EXPECT_EQ(item.GetData(KaGsiDataItem::BitVerticalAngle, KaAngleRadian), 0) << "no word 22";
    EXPECT_EQ(item.GetData(KaGsiDataItem::BitHeight, KaUnitMeter), 0);
    EXPECT_EQ(item.GetData(3, KaUnitMeter), 0) << "not one value bit";
    EXPECT_FALSE(item.IsErrorMessage());

    const KaGsiDataItem message("@W427");
    EXPECT_EQ(message.GetMessageCode(), 427);
    EXPECT_TRUE(message.IsErrorMessage());
    // Unit digit 4 stands for degrees, minutes and seconds: 09030000 is 90 degrees 30 minutes, or
    // 90.5 degrees.
    const KaGsiDataItem sexagesimal("22.104+09030000");
    EXPECT_NEAR(sexagesimal.GetData(KaGsiDataItem::BitVerticalAngle, KaAngleDegree), 90.5, 1e-12);
}

TEST(GsiFile, GivesAPointPerLineWithCoordinates)
{
    ScopedTempFolder folder;
    const std::string path = folder.Path("punkte.gsi");
    // The unnamed stream is closed at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(path) << "110001+00000007 81..00+00001000 82..00+00002000\n"
                           "110001+00000008 21.102+10000000 22.102+10000000 31..00+00005000\n"
                           "*110001+000000000000Ecke 81..00+0000000000003000 82..00+0000000000004000 83..00-0000000000000500\r\n"
                        << std::string(5000, 'x') << " 81..00+00009000\n";
    KaPointList list;
    // The points come from the first and third lines; the second has only angles and a distance
    // and adds none.
    EXPECT_EQ(list.ReadGsiFile(string2wstring(path), true, KaUnitMeter), 2)
        << "the long line's word lies beyond 1499 characters, and it is read whole, not in pieces";
    ASSERT_EQ(list.Count(), 2);
    const KaPoint* first = list.First();
    EXPECT_EQ(first->GetId(), 7u);
    EXPECT_EQ(first->y, 2);
    EXPECT_EQ(first->z, 0);
    EXPECT_EQ(first->GetControlFlags(), KaPoint::kControlX | KaPoint::kControlY);
    // The name Ecke holds no digits, so its id is 0.
    const KaPoint* second = list.Find(0u);
    ASSERT_NE(second, nullptr) << "a point without number is appended too";
    EXPECT_EQ(second->GetName(), L"Ecke");
    EXPECT_EQ(second->z, -0.5);
    EXPECT_EQ(second->GetControlFlags(), 7);
    EXPECT_EQ(list.ReadGsiFile(folder.WidePath("missing.gsi"), true, KaUnitMeter), 0);
}

} // namespace
