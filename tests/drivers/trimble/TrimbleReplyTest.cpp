/*
 * Feeds reply texts to the two Trimble interpreters and compares the MeasurementRecord each one
 * fills with a table of expected values. A case pairs a text with an Expected, and Check does all
 * the comparing, so a new situation usually needs only a new row. The M5 cases cover labels,
 * values and units separated by blanks or bars; the Geodimeter cases cover lines of the form
 * label=value. The job file test chains several readings by passing the offset from one to the
 * next, and the last test repeats two plain cases under a locale with a decimal comma.
 */
#include "core/util/KaCLocale.h"
#include "drivers/trimble/CTrimbleGeodimeterInterpreter.h"
#include "drivers/trimble/CTrimbleM5Interpreter.h"
#include "tests/support/DriverTestValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One gon in radians: 400 gon make the full circle, so 100 * kGon is the same right angle that the
// case "Hz 90 DEG" expects as M_PI / 2.
constexpr double kGon = M_PI / 200;

// What a reply should give; angles are the instrument's readings in radians.
struct Expected {
    // Bits as the cases use them: 0x01 point number, 0x02 horizontal, 0x04 vertical, 0x08 slope
    // distance, 0x40 reflector height, 0x80 instrument height, 0x200 point name. 0x0F therefore
    // means number, both angles and distance. Leave out kRefused, because Check adds it itself.
    uint32_t flags = 0;
    int32_t pointNumber = 0;
    // The plain reading, not the stored value: Check converts it before comparing.
    double hzReading = 0;
    double v = 0;
    double slopeDistance = 0;
    double instrumentHeight = 0;
    double reflectorHeight = 0;
    std::string pointName = ""; // with kHasPointName
    // Uses the same bits as flags, so 0x06 means that both angles were refused. An unreadable
    // point number sets no bit here; "IP 1001.5" expects an entirely empty result.
    uint32_t refused = 0;       // refusedFields: values not taken
    // First means first in the text, not the lowest bit: "SD abc|Hz gon gon" tells "SD abc",
    // although Hz has the smaller bit.
    std::string told = "";      // refusedText: the first of them as sent
};

struct Case {
    const char* what;
    std::string text;
    Expected expected;
};

// Fields without their flag must stay 0, and the horizontal reading is stored by the record convention.
void Check(const CTrimbleReply& reply, const Case& c)
{
    SCOPED_TRACE(c.what);
    MeasurementRecord record;
    // Starting from 0xFF bytes instead of zeros makes a field that Fill leaves untouched fail the
    // comparisons below; in a zeroed record it would pass as correctly empty.
    std::memset(&record, 0xFF, sizeof record);
    const Expected& e = c.expected;
    // Fill reports 1 only if some value was taken. A reply with nothing but refused fields gives
    // 0, yet its record must still carry kRefused and the refused text.
    EXPECT_EQ(reply.Fill(record), e.flags != 0 ? 1 : 0);
    EXPECT_EQ(record.flags, e.flags | (e.refused != 0 ? uint32_t(vemo::kRefused) : 0u));
    EXPECT_EQ(record.refusedFields, e.refused);
    EXPECT_EQ(std::string(record.refusedText), e.told);
    EXPECT_EQ(record.pointNumber, e.pointNumber);
    // The horizontal value is stored as kHzOfReadingZero minus the reading, so a reading of 0 does
    // not store 0. Only a missing flag does, which is why the flag is tested and not the reading.
    EXPECT_DOUBLE_EQ(double(record.hz), e.flags & vemo::kHasHz ? testsupport::kHzOfReadingZero - e.hzReading : 0);
    EXPECT_DOUBLE_EQ(double(record.v), e.v);
    EXPECT_DOUBLE_EQ(double(record.slopeDistance), e.slopeDistance);
    EXPECT_DOUBLE_EQ(double(record.instrumentHeight), e.instrumentHeight);
    EXPECT_DOUBLE_EQ(double(record.reflectorHeight), e.reflectorHeight);
    // None of the texts here supplies codes or an error, so these three must have been cleared
    // from the 0xFF pattern.
    EXPECT_EQ(record.code1, 0);
    EXPECT_EQ(record.code2, 0);
    EXPECT_EQ(record.instrumentError, 0);
    EXPECT_EQ(std::string(record.pointName), e.pointName);
    const std::vector<uint8_t> zeros(sizeof record.reserved, 0);
    EXPECT_EQ(std::memcmp(record.reserved, zeros.data(), zeros.size()), 0);
}

// An angle needs a unit that is read, gon or DEG, and is refused without one. A length may stand
// without a unit and then counts as metres, while ft is converted: 100 ft give 30.48 and 5 ft give
// 1.524.
TEST(TrimbleM5Interpreter, ReadsLabelledFields)
{
    // Positional rows follow the order of Expected's members, so 12.345 in fifth place is the
    // slope distance. Rows that skip members name them instead; inserting a member in the middle
    // of Expected would shift the positional ones.
    const Case cases[] = {
        {"full line", "For M5|IP 1001|Hz 100.0000 gon|V1 100.0000 gon|SD 12.345",
         {0x0F, 1001, 100 * kGon, 100 * kGon, 12.345}},
        {"fields padded with runs of blanks",
         "For M5|Adr 00012|IP1       1001    |Hz      123.4567 gon  |V1       98.7654 gon  |SD       12.345 m   ",
         {0x0F, 1001, 123.4567 * kGon, 98.7654 * kGon, 12.345}},
        {"two blanks before the value", "Hz  100 gon", {0x02, 0, 100 * kGon}},
        {"line end after the unit", "V1 100 gon\r\n", {0x04, 0, 0, 100 * kGon}},
        {"degrees", "Hz 90 DEG", {0x02, 0, M_PI / 2}},
        {"M5 in DMS is not read", "For M5|IP 1001|Hz 123.4520 DMS|V1 90.0000 DMS|SD 12.345 m",
         {.flags = 0x09, .pointNumber = 1001, .slopeDistance = 12.345, .refused = 0x06, .told = "Hz 123.4520 DMS"}},
        {"M5 in mil is not read", "Hz 1600.000 mil", {.refused = 0x02, .told = "Hz 1600.000 mil"}},
        {"an unknown unit is not read as radians", "Hz 1.5 rad", {.refused = 0x02, .told = "Hz 1.5 rad"}},
        {"no unit is not read", "V1 1.25", {.refused = 0x04, .told = "V1 1.25"}},
        {"a slope in per cent is no zenith angle", "V1 12.5 %", {.refused = 0x04, .told = "V1 12.5 %"}},
        {"lengths in feet", "SD 100.000 ft|th 5.000 ft|ih 5 m",
         {.flags = 0xC8, .slopeDistance = 30.48, .instrumentHeight = 5, .reflectorHeight = 1.524}},
        {"a negative reflector height", "th -1.500 m", {.flags = 0x40, .reflectorHeight = -1.5}},
        {"heights", "ih 1.6 th 1.3", {0xC0, 0, 0, 0, 0, 1.6, 1.3}},
        {"underscore and exclamation mark separate", "IP_7!SD_2.5", {0x09, 7, 0, 0, 2.5}},
        {"negative point number", "IP -5", {0x01, -5}},
        {"the token after FOR is still tested as a label", "FOR SD 3", {0x08, 0, 0, 0, 3}},
        {"label with a non-number sets nothing", "SD abc|Hz gon gon|IP x", {.refused = 0x0A, .told = "SD abc"}},
        {"label at the end sets nothing", "For M5|Hz", {.refused = 0x02, .told = "Hz"}},
        {"an infinite value is no number", "SD 1e999", {.refused = 0x08, .told = "SD 1e999"}},
        // The unit token of Hz is tested as a label in the same pass.
        {"a label read as a unit still counts", "Hz gon|V1 100 gon",
         {.flags = 0x04, .v = 100 * kGon, .refused = 0x02, .told = "Hz gon"}},
        {"a value token is still tested as a label", "IP SD 5", {0x08, 0, 0, 0, 5}},
        {"labels are case-sensitive", "hz 100 gon|sd 5|Ih 1", {}},
        {"a value found twice keeps the later one", "SD 1|SD 2", {0x08, 0, 0, 0, 2}},
        {"a later value that is no number is told", "SD 1|SD x", {.refused = 0x08, .told = "SD x"}},
        {"two records in one text: the later values", "IP 1|Hz 100 gon|SD 10 For M5|IP 2|Hz 200 gon|SD 20",
         {0x0B, 2, 200 * kGon, 0, 20}},
        {"first piece of a cut record", "For M5|IP 1001|Hz 100.0000 gon|", {0x03, 1001, 100 * kGon}},
        {"second piece of a cut record", "V1 100.0000 gon|SD 12.345", {0x0C, 0, 0, 100 * kGon, 12.345}},
        {"no known label", "Adr 00012|KR 1", {}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases)
        Check(CTrimbleM5Interpreter(c.text.c_str()), c);
    // A null pointer must behave like the empty text: no flags, nothing refused, and Fill
    // returning 0.
    Check(CTrimbleM5Interpreter(nullptr), {"null text", "", {}});
}

// Labels 5, 7, 8 and 9 carry the point id, horizontal angle, vertical angle and slope distance.
// Angles have no unit and count as gon. A line without an equals sign is passed over, whereas "7="
// counts as a refused value.
TEST(TrimbleGeodimeterInterpreter, ReadsLabelLines)
{
    // A cut can fall inside a number: "8=10" is read as 10 gon, and the remaining "0.0000" has no
    // equals sign and is skipped in the second piece. One closing ">" is not part of the value.
    const Case cases[] = {
        {"three lines", "7=100.0000\r\n8=100.0000\r\n9=12.345", {0x0E, 0, 100 * kGon, 100 * kGon, 12.345}},
        {"record with its terminator", "7=123.4567\r\n8=98.7654\r\n9=12.345>",
         {0x0E, 0, 123.4567 * kGon, 98.7654 * kGon, 12.345}},
        {"lines split at CR alone", "8=100\r9=5", {0x0C, 0, 0, 100 * kGon, 5}},
        {"blanks before the value", "7=   50.0000", {0x02, 0, 50 * kGon}},
        {"label without a value sets nothing", "7\r\n7=\r\n8=abc", {.refused = 0x06, .told = "7="}},
        {"labels are read whole: 74 and 93 are no Hz and no distance", "74=12.5\r\n93=1.5\r\n80=3", {}},
        {"a point number and a label not read", "5=123\r\n0=1", {0x01, 123}},
        {"a point id with letters is its name", "5=GDEM5415\r\n9=5", {0x208, 0, 0, 0, 5, 0, 0, "GDEM5415"}},
        {"a line without an equals sign", "7100\r\n9=5", {0x08, 0, 0, 0, 5}},
        {"a value met twice keeps the later one", "7=100\r\n9=1>\r\n7=200\r\n9=2>", {0x0A, 0, 200 * kGon, 0, 2}},
        {"the point id last", "7=123.4567\r\n8=98.7654\r\n9=12.345\r\n5=17>",
         {0x0F, 17, 123.4567 * kGon, 98.7654 * kGon, 12.345}},
        {"the point id in the middle", "9=12.345\r\n5=17\r\n8=98.7654\r\n7=123.4567>",
         {0x0F, 17, 123.4567 * kGon, 98.7654 * kGon, 12.345}},
        {"a label not read before the point id", "6=1.500\r\n5=17\r\n7=50>", {0x03, 17, 50 * kGon}},
        {"an id before any measured value is replaced by a later one", "5=16\r\n5=17\r\n9=5>",
         {0x09, 17, 0, 0, 5}},
        {"first piece of a cut record", "7=100.0000\r\n8=10", {0x06, 0, 100 * kGon, 10 * kGon}},
        {"second piece of a cut record", "0.0000\r\n9=12.345>", {0x08, 0, 0, 0, 12.345}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases)
        Check(CTrimbleGeodimeterInterpreter(c.text.c_str()), c);
}

// A job file as the instrument exports it: the job's and the station's lines (with the backsight's reading
// and distance), then each point from its line of label 5 on. Each reading stops before the next point and
// says where it begins; nothing of the head goes into the first point.
TEST(TrimbleGeodimeterInterpreter, ReadsAJobFilePointByPointFromTheOffset)
{
    // The head holds 7=0.0000 and 9=25.000 on purpose. Point 101 has no distance of its own, so if
    // the backsight's 25 leaked into it, flag 0x08 would appear where 0x07 is expected.
    const std::string job = "50=GARAGE\r\n2=ST1\r\n3=1.550\r\n21=0.0000\r\n7=0.0000\r\n9=25.000\r\n"
                            "5=101\r\n4=12\r\n6=1.300\r\n7=100.0000\r\n8=99.5000\r\n"
                            "5=K7\r\n7=200.0000\r\n8=101.0000\r\n9=7.500\r\n"
                            "5=103\r\n74=1013\r\n";
    // The texts stay empty because all three readings use job. 0x20E for K7 is the name bit 0x200
    // plus both angles and the distance; the number stays 0 as the id has letters.
    const Case cases[] = {{"point 101, angles only", "", {0x07, 101, 100 * kGon, 99.5 * kGon}},
                          {"point K7", "", {0x20E, 0, 200 * kGon, 101 * kGon, 7.5, 0, 0, "K7"}},
                          {"point 103 without a value", "", {0x01, 103}}};
    std::size_t offset = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const CTrimbleGeodimeterInterpreter reply(job.c_str(), '>', offset);
        Check(reply, cases[i]);
        if (i + 1 < std::size(cases)) {
            // ASSERT leaves the test on failure, so the result is not dereferenced below when
            // there is no next record.
            ASSERT_TRUE(reply.NextRecord()) << cases[i].what;
            // The position counts from the start of job, not from the previous offset, so it can
            // be handed on unchanged as the next offset.
            EXPECT_EQ(job.compare(*reply.NextRecord(), 2, "5="), 0) << cases[i].what;
            offset = *reply.NextRecord();
        } else {
            EXPECT_FALSE(reply.NextRecord());
        }
    }
}

// A value is taken only when its whole token is a finite number (a point number a whole one in the range of
// int32): garbage gives no value and no flag, and the record keeps what was good.
TEST(TrimbleM5Interpreter, GarbageFieldsGiveNoValue)
{
    // Forty digits still make a finite double, yet the cases expect them refused as too long. The
    // told text is cut to 31 characters, here "Hz " and 28 ones.
    const std::string overlong(40, '1');
    // strtod by itself accepts nan, inf and hexadecimal, so these rows need a stricter check than
    // a successful conversion. 2147483648 is one above the int32 maximum. In "ih | th 1.3" the
    // token th is refused as the value of ih and still read as a label.
    const Case cases[] = {
        {"non-numbers", "IP x|Hz abc gon|V1 def gon|SD ghi|ih jkl|th mno", {.refused = 0xCE, .told = "Hz abc gon"}},
        {"nan", "Hz nan gon|V1 NaN gon|SD nan|ih nan|th nan", {.refused = 0xCE, .told = "Hz nan gon"}},
        {"infinities", "Hz inf gon|V1 -inf gon|SD infinity|ih 1e999|th -1e999", {.refused = 0xCE, .told = "Hz inf gon"}},
        {"empty fields at the end", "For M5|IP", {}},
        {"an empty field before the next label", "ih | th 1.3",
         {.flags = 0x40, .reflectorHeight = 1.3, .refused = 0x80, .told = "ih th"}},
        {"overlong fields", "IP " + overlong + "|Hz " + overlong + " gon|SD " + overlong,
         {.refused = 0x0A, .told = ("Hz " + overlong).substr(0, 31)}},
        {"trailing garbage", "IP 1001x|Hz 100.0000x gon|V1 100..0 gon|SD 12.345m|ih 1,6",
         {.refused = 0x8E, .told = "Hz 100.0000x gon"}},
        {"a point number with a fraction", "IP 1001.5", {}},
        {"a point number beyond int32", "IP 2147483648|IP1 -99999999999", {}},
        {"hexadecimal numbers", "IP 0x10|SD 0x1p3", {.refused = 0x08, .told = "SD 0x1p3"}},
        {"good and bad fields in one line", "For M5|IP 1001|Hz nan gon|V1 100.0000 gon|SD 12.345x",
         {.flags = 0x05, .pointNumber = 1001, .v = 100 * kGon, .refused = 0x0A, .told = "Hz nan gon"}},
    };
    for (const Case& c : cases)
        Check(CTrimbleM5Interpreter(c.text.c_str()), c);
}

TEST(TrimbleGeodimeterInterpreter, GarbageFieldsGiveNoValue)
{
    const std::string overlong(40, '1');
    // Only one ">" is dropped: "9=12.345>>" leaves "12.345>", which is no number. 0x0E stands for
    // both angles and the distance.
    const Case cases[] = {
        {"non-numbers", "7=abc\r\n8=x\r\n9=?>", {.refused = 0x0E, .told = "7=abc"}},
        {"nan and infinities", "7=nan\r\n8=inf\r\n9=-inf>", {.refused = 0x0E, .told = "7=nan"}},
        {"empty fields", "7=\r\n8=   \r\n9=>", {.refused = 0x0E, .told = "7="}},
        {"overlong fields", "7=" + overlong + "\r\n9=" + overlong + ">",
         {.refused = 0x0A, .told = ("7=" + overlong).substr(0, 31)}},
        {"trailing garbage", "7=100.0000x\r\n8=100.0.0\r\n9=12.345m>", {.refused = 0x0E, .told = "7=100.0000x"}},
        {"more than the terminator after the value", "9=12.345>>", {.refused = 0x08, .told = "9=12.345>"}},
        {"good and bad fields in one record", "7=100.0000\r\n8=nan\r\n9=12.345>",
         {.flags = 0x0A, .hzReading = 100 * kGon, .slopeDistance = 12.345, .refused = 0x04, .told = "8=nan"}},
    };
    for (const Case& c : cases)
        Check(CTrimbleGeodimeterInterpreter(c.text.c_str()), c);
}

TEST(TrimbleInterpreters, ReadTheDecimalPointWhateverTheThreadsLocale)
{
    const KaCLocale german(LC_NUMERIC, "de_DE.UTF-8");
    // Under the German locale strtod reads "1,5" as 1.5; otherwise it stops at the comma and gives
    // 1. Without this probe the test would pass on a machine lacking the locale without having
    // checked anything.
    if (std::strtod("1,5", nullptr) != 1.5)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is missing";
    // A conversion that followed the locale would stop at the dot in 12.345 and lose the value.
    Check(CTrimbleM5Interpreter("SD 12.345|ih 1.6"), {"M5", "", {0x88, 0, 0, 0, 12.345, 1.6}});
    Check(CTrimbleGeodimeterInterpreter("9=12.345"), {"Geodimeter", "", {0x08, 0, 0, 0, 12.345}});
}

} // namespace
