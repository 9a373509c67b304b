/*
 * Checks the reply parser directly, without loading a driver module. Small builders place fields
 * at the fixed columns of the two frame layouts, and tables pair each text with the record
 * expected from it. The texts go through ConvertTopconReply, which fills a record and moves an
 * offset; the angle decoding behind the unit letters is also tested on its own through
 * DecodeTopconAngle. Records are filled with junk before the table checks, so a value the parser
 * fails to write shows up.
 */
#include "drivers/topcon/TopconReply.h"
#include "tests/support/DriverTestValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr char kEtx = '\x03';

// A "?" or "R" frame up to its ETX at position 48.
std::string DistanceFrame(char kind, const std::string& distance, char distanceUnit, const std::string& v, char sign,
                          const std::string& hz, char angleUnit, const std::string& second = "000000000")
{
    // The kind is at 0, the distance at 1 to 9, its unit at 10, the vertical angle at 11 to 17,
    // the sign at 18, the horizontal angle at 19 to 25, the angle unit at 26 and the second
    // distance at 27 to 35. Callers must pass distances of nine characters and angles of seven, or
    // the later columns shift.
    std::string frame = kind + distance + distanceUnit + v + sign + hz + angleUnit + second;
    // The subtraction is unsigned, so the parts together must not exceed 48 characters. With the
    // usual widths they take 36, and 12 zeros follow.
    frame += std::string(48 - frame.size(), '0');
    return frame + kEtx;
}

// A "<" frame up to its ETX at position 25.
std::string AngleFrame(const std::string& v, char sign, const std::string& hz, char angleUnit)
{
    // The vertical angle is at 1 to 7, the sign at 8, the horizontal angle at 9 to 15 and the unit
    // letter at 21, behind five filler digits.
    return "<" + v + sign + hz + "00000" + angleUnit + "000" + kEtx;
}

// The reference frame: 12.345 m, 90 degrees vertical, +45 degrees horizontal. It is 49 characters
// long and ends on its ETX, so tests append the line end they need.
const std::string kFrame = DistanceFrame('?', "000012345", 'm', "0900000", '+', "0450000", 'd');

// One text and the record expected from it, shared by both table tests. Values left at their
// default of 0 must come out as 0, which holds the parser to clearing what it did not read.
struct Case {
    const char* what;
    std::string text;
    uint32_t flags;
    // The reading as the frame gives it, not the stored value: the checks subtract it from
    // kHzOfReadingZero.
    double hzReading = 0; // signed, radians
    double v = 0;
    double slopeDistance = 0;
    uint32_t refused = 0; // refusedFields: fields that could not be read
};

TEST(TopconReply, ReadsFramesByTheirUnitLetters)
{
    // The unit letter decides how the seven digits split. In degrees 0453030 is 45 degrees, 30
    // minutes, 30 seconds; in gon 0991234 is 99.1234; in mil 0800500 is 800.500. Distance 12345 is
    // 12.345 m with m, and 12.345 ft or 3.762756 m with f; with x the field is read as plain
    // metres. An R frame combines its distances as the sides of a right angle: 3 m and 4 m give 5
    // m. A blank in the sign column counts as plus.
    const Case cases[] = {
        {"degrees, millimetres", kFrame, 0x0E, M_PI / 4, M_PI / 2, 12.345},
        {"gon", DistanceFrame('?', "000012345", 'm', "1000000", '+', "0500000", 'g'), 0x0E, M_PI / 4, M_PI / 2, 12.345},
        {"gon fraction", DistanceFrame('?', "000012345", 'm', "0991234", ' ', "3995000", 'g'), 0x0E,
         399.5 * M_PI / 200, 99.1234 * M_PI / 200, 12.345},
        {"mil", DistanceFrame('?', "000012345", 'm', "1600000", '+', "0800500", 'm'), 0x0E, 800.5 * M_PI / 3200,
         M_PI / 2, 12.345},
        {"minutes and seconds", DistanceFrame('?', "000012345", 'm', "0453030", '+', "0000001", 'd'), 0x0E,
         1.0 / 3600 * M_PI / 180, (45 + 30 / 60.0 + 30 / 3600.0) * M_PI / 180, 12.345},
        {"negative horizontal angle", DistanceFrame('?', "000012345", 'm', "0900000", '-', "0450000", 'd'), 0x0E,
         -M_PI / 4, M_PI / 2, 12.345},
        {"thousandths of a foot", DistanceFrame('?', "000012345", 'f', "0900000", '+', "0450000", 'd'), 0x0E,
         M_PI / 4, M_PI / 2, 3.762756},
        {"another distance letter is metres", DistanceFrame('?', "000012.50", 'x', "0900000", '+', "0450000", 'd'),
         0x0E, M_PI / 4, M_PI / 2, 12.5},
        {"two distance components", DistanceFrame('R', "000003000", 'm', "0900000", '+', "0450000", 'd', "000004000"),
         0x0E, M_PI / 4, M_PI / 2, 5},
        {"angles only", AngleFrame("0900000", '-', "0450000", 'd'), 0x06, -M_PI / 4, M_PI / 2, 0},
        {"angles only in gon", AngleFrame("1000000", '+', "2000000", 'g'), 0x06, M_PI, M_PI / 2, 0},
        {"unknown angle unit: the distance alone", DistanceFrame('?', "000012345", 'm', "0900000", '+', "0450000", 'x'),
         0x08, 0, 0, 12.345, 0x06},
        {"unknown angle unit, angles only", AngleFrame("0900000", '+', "0450000", 'q'), 0, 0, 0, 0, 0x06},
        {"48 characters", kFrame.substr(0, 48), 0},
        {"another character than ETX at 48", kFrame.substr(0, 48) + "\r\n", 0},
        {"angles only, 25 characters", AngleFrame("0900000", '+', "0450000", 'd').substr(0, 25), 0},
        {"no frame start", "abc 123\r\n", 0},
        {"empty text", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeasurementRecord record;
        // Filled with ones, so a zero found later was written by the parser and is not left over
        // from an unused record.
        std::memset(&record, 0xFF, sizeof record);
        // Not 0, so that the reset to 0 for a text without a frame can be seen.
        int32_t offset = 5;
        EXPECT_EQ(ConvertTopconReply(c.text.c_str(), record, offset), c.flags ? 1 : 0);
        EXPECT_EQ(record.flags, c.flags | (c.refused ? uint32_t(vemo::kRefused) : 0u));
        EXPECT_EQ(record.refusedFields, c.refused);
        // Without a horizontal angle the field is plain 0, not the value that a reading of 0 would
        // give.
        EXPECT_DOUBLE_EQ(double(record.hz), c.flags & vemo::kHasHz ? testsupport::kHzOfReadingZero - c.hzReading : 0);
        EXPECT_DOUBLE_EQ(double(record.v), c.v);
        // The tolerance leaves room for rounding in conversions such as feet to metres.
        EXPECT_NEAR(double(record.slopeDistance), c.slopeDistance, 1e-12);
        EXPECT_EQ(record.pointNumber, 0);
        // The OR is 0 only if both bytes are, so this samples the first and the last byte of the
        // reserved area.
        EXPECT_EQ(record.reserved[0] | record.reserved[sizeof record.reserved - 1], 0);
        // A frame that was found but had its fields refused also returns 0, so a result of 0 alone
        // does not mean that there was no frame. The reset of the offset is expected just where
        // nothing was kept and nothing refused.
        if (!c.flags && !c.refused) {
            EXPECT_EQ(offset, 0);
        }
    }
}

// Every field is taken only when the whole field is a number (the angle groups digits alone): a field that
// is not gives no value and no flag and is told as refused, and the record keeps what was good. The columns are fixed, so a field
// cannot be longer than its columns; a frame with more characters than its layout is read as usual.
TEST(TopconReply, GarbageFieldsGiveNoValue)
{
    constexpr uint32_t kAngles = vemo::kHasHz | vemo::kHasV;
    // Several of these fields would pass a plain strtod, which accepts nan, inf, hexadecimal and a
    // number followed by other characters. One bad component costs an R frame its whole distance,
    // while the angles stay. In the case with gon, the vertical field 0900000 means 90 gon and not
    // a right angle.
    const Case cases[] = {
        {"distance not a number", DistanceFrame('?', "xxxxxxxxx", 'm', "0900000", '+', "0450000", 'd'), kAngles,
         M_PI / 4, M_PI / 2, 0, 0x08},
        {"distance nan", DistanceFrame('?', "      nan", 'm', "0900000", '+', "0450000", 'd'), kAngles, M_PI / 4,
         M_PI / 2, 0, 0x08},
        {"distance inf", DistanceFrame('?', "     -inf", 'm', "0900000", '+', "0450000", 'd'), kAngles, M_PI / 4,
         M_PI / 2, 0, 0x08},
        {"distance empty", DistanceFrame('?', "         ", 'm', "0900000", '+', "0450000", 'd'), kAngles, M_PI / 4,
         M_PI / 2, 0, 0x08},
        {"distance with trailing garbage", DistanceFrame('?', "00012345x", 'm', "0900000", '+', "0450000", 'd'),
         kAngles, M_PI / 4, M_PI / 2, 0, 0x08},
        {"distance in hexadecimal", DistanceFrame('?', "0x0001234", 'm', "0900000", '+', "0450000", 'd'), kAngles,
         M_PI / 4, M_PI / 2, 0, 0x08},
        {"second distance not a number",
         DistanceFrame('R', "000003000", 'm', "0900000", '+', "0450000", 'd', "00000abcd"), kAngles, M_PI / 4,
         M_PI / 2, 0, 0x08},
        {"vertical angle not digits", DistanceFrame('?', "000012345", 'm', "09x0000", '+', "0450000", 'd'),
         vemo::kHasHz | vemo::kHasSlopeDistance, M_PI / 4, 0, 12.345, 0x04},
        {"vertical angle empty", DistanceFrame('?', "000012345", 'm', "       ", '+', "0450000", 'd'),
         vemo::kHasHz | vemo::kHasSlopeDistance, M_PI / 4, 0, 12.345, 0x04},
        {"vertical angle signed", DistanceFrame('?', "000012345", 'm', "-900000", '+', "0450000", 'd'),
         vemo::kHasHz | vemo::kHasSlopeDistance, M_PI / 4, 0, 12.345, 0x04},
        {"horizontal angle nan", DistanceFrame('?', "000012345", 'm', "0900000", '+', "nan0000", 'g'),
         vemo::kHasV | vemo::kHasSlopeDistance, 0, 90 * M_PI / 200, 12.345, 0x02},
        {"every field garbage", DistanceFrame('?', "    inf  ", 'm', "abcdefg", '+', "  nan  ", 'd'), 0, 0, 0, 0, 0x0E},
        {"angles only, vertical garbage", AngleFrame("0x00000", '+', "0450000", 'd'), vemo::kHasHz, M_PI / 4, 0, 0, 0x04},
        {"angles only, both garbage", AngleFrame("inf    ", '+', "       ", 'd'), 0, 0, 0, 0, 0x06},
        {"more characters than the layout", kFrame + "trailing text\r\n", 0x0E, M_PI / 4, M_PI / 2, 12.345},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeasurementRecord record;
        std::memset(&record, 0xFF, sizeof record);
        int32_t offset = 0;
        // The result depends on kept values alone: with every field refused it is 0, although
        // flags then holds kRefused.
        EXPECT_EQ(ConvertTopconReply(c.text.c_str(), record, offset), c.flags ? 1 : 0);
        EXPECT_EQ(record.flags, c.flags | (c.refused ? uint32_t(vemo::kRefused) : 0u));
        EXPECT_EQ(record.refusedFields, c.refused);
        EXPECT_DOUBLE_EQ(double(record.hz), c.flags & vemo::kHasHz ? testsupport::kHzOfReadingZero - c.hzReading : 0);
        EXPECT_DOUBLE_EQ(double(record.v), c.v);
        EXPECT_NEAR(double(record.slopeDistance), c.slopeDistance, 1e-12);
    }
}

// The stored angle runs against the reading: +45 degrees lies below kHzOfReadingZero by a quarter
// of pi, -45 degrees above it by the same amount. A sign slip in the parser would swap the two
// results.
TEST(TopconReply, StoresTheHorizontalReadingByTheRecordConvention)
{
    MeasurementRecord record;
    int32_t offset = 0;
    ASSERT_EQ(ConvertTopconReply(kFrame.c_str(), record, offset), 1);
    EXPECT_DOUBLE_EQ(double(record.hz), testsupport::kHzOfReadingZero - M_PI / 4);
    const std::string negative = DistanceFrame('?', "000012345", 'm', "0900000", '-', "0450000", 'd');
    ASSERT_EQ(ConvertTopconReply(negative.c_str(), record, offset), 1);
    EXPECT_DOUBLE_EQ(double(record.hz), testsupport::kHzOfReadingZero + M_PI / 4);
}

// The offset counts on from its value: the characters before the frame, then the position of the frame's
// last character.
TEST(TopconReply, OffsetEndsOnTheFramesLastCharacter)
{
    const std::string angles = AngleFrame("0900000", '+', "0450000", 'd');
    // ETX is at 48 in a distance frame and at 25 in an angle frame. An LF two places after ETX is
    // counted, whatever stands between: CR LF and x LF both end at 50. Otherwise a CR right after
    // ETX is counted and gives 49, while an LF in that place is not and leaves 48. Leading
    // characters and the start value are added on top: 7 + 3 + 50 = 60.
    const struct {
        const char* what;
        std::string text;
        int32_t start;
        int32_t end;
    } cases[] = {
        {"noise, then a frame with CR LF", "abc" + kFrame + "\r\n", 0, 53},
        {"counted from the given value", "abc" + kFrame + "\r\n", 7, 60},
        {"frame with CR", kFrame + "\r", 0, 49},
        {"frame with LF in place of CR", kFrame + "\n", 0, 48},
        {"frame, another character, LF", kFrame + "x\n", 0, 50},
        {"frame alone", kFrame, 0, 48},
        {"angles only, CR LF", angles + "\r\n", 0, 27},
        {"angles only, CR", angles + "\r", 0, 26},
        {"angles only, alone", "\n" + angles, 0, 26},
        // The scan always starts at the text's first character: the first frame is read, no further record is
        // announced, and the second frame is not reached.
        {"two frames in one text", kFrame + "\r\n" + angles + "\r\n", 0, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MeasurementRecord record;
        int32_t offset = c.start;
        EXPECT_EQ(ConvertTopconReply(c.text.c_str(), record, offset), 1);
        EXPECT_EQ(offset, c.end);
    }
}

// The cut falls inside the frame. The first piece has the frame's start but no ETX at its column;
// the second has the ETX but no start character. Neither piece is kept for the next call, and the
// offset goes from 4 to 0 both times.
TEST(TopconReply, AFrameCutInTwoGivesNoRecordFromEitherPiece)
{
    const std::string text = "xy" + kFrame + "\r\n";
    for (const std::string& piece : {text.substr(0, 30), text.substr(30)}) {
        SCOPED_TRACE(piece);
        MeasurementRecord record;
        int32_t offset = 4;
        EXPECT_EQ(ConvertTopconReply(piece.c_str(), record, offset), 0);
        EXPECT_EQ(record.flags, 0u);
        EXPECT_EQ(offset, 0);
    }
}

TEST(TopconReply, DecodesAngleFields)
{
    // Each unit has its own scale: seconds in the last two digits for d, four decimals for g and
    // three for m, with half a turn being 180, 200 and 3200.
    EXPECT_DOUBLE_EQ(*DecodeTopconAngle("1800000", 'd'), M_PI);
    EXPECT_DOUBLE_EQ(*DecodeTopconAngle("3599999", 'g'), 359.9999 * M_PI / 200);
    EXPECT_DOUBLE_EQ(*DecodeTopconAngle("6399999", 'm'), 6399.999 * M_PI / 3200);
    // Unit letters are case-sensitive. The message prints the letter as a number because one of
    // them is the null character.
    for (char unit : {'D', 'G', 'x', '\0'})
        EXPECT_FALSE(DecodeTopconAngle("0900000", unit)) << int(unit);
    // The field must be exactly seven digits: six digits, a sign, a leading blank or a decimal
    // point make it unreadable in each of the units.
    for (const char* field : {"09a0000", " 900000", "+900000", "0900.00", "       ", "090000", "nan0000"})
        for (char unit : {'d', 'g', 'm'})
            EXPECT_FALSE(DecodeTopconAngle(field, unit)) << field << ' ' << unit;
}

} // namespace
