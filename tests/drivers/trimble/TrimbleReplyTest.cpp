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

constexpr double kGon = M_PI / 200;

// What a reply should give; angles are the instrument's readings in radians.
struct Expected {
    uint32_t flags = 0;
    int32_t pointNumber = 0;
    double hzReading = 0;
    double v = 0;
    double slopeDistance = 0;
    double instrumentHeight = 0;
    double reflectorHeight = 0;
    std::string pointName = ""; // with kHasPointName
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
    std::memset(&record, 0xFF, sizeof record);
    const Expected& e = c.expected;
    EXPECT_EQ(reply.Fill(record), e.flags != 0 ? 1 : 0);
    EXPECT_EQ(record.flags, e.flags);
    EXPECT_EQ(record.pointNumber, e.pointNumber);
    EXPECT_DOUBLE_EQ(double(record.hz), e.flags & vemo::kHasHz ? testsupport::kHzOfReadingZero - e.hzReading : 0);
    EXPECT_DOUBLE_EQ(double(record.v), e.v);
    EXPECT_DOUBLE_EQ(double(record.slopeDistance), e.slopeDistance);
    EXPECT_DOUBLE_EQ(double(record.instrumentHeight), e.instrumentHeight);
    EXPECT_DOUBLE_EQ(double(record.reflectorHeight), e.reflectorHeight);
    EXPECT_EQ(record.code1, 0);
    EXPECT_EQ(record.code2, 0);
    EXPECT_EQ(record.instrumentError, 0);
    EXPECT_EQ(std::string(record.pointName), e.pointName);
    const std::vector<uint8_t> zeros(sizeof record.reserved, 0);
    EXPECT_EQ(std::memcmp(record.reserved, zeros.data(), zeros.size()), 0);
}

TEST(TrimbleM5Interpreter, ReadsLabelledFields)
{
    const Case cases[] = {
        {"full line", "For M5|IP 1001|Hz 100.0000 gon|V1 100.0000 gon|SD 12.345",
         {0x0F, 1001, 100 * kGon, 100 * kGon, 12.345}},
        {"fields padded with runs of blanks",
         "For M5|Adr 00012|IP1       1001    |Hz      123.4567 gon  |V1       98.7654 gon  |SD       12.345 m   ",
         {0x0F, 1001, 123.4567 * kGon, 98.7654 * kGon, 12.345}},
        {"two blanks before the value", "Hz  100 gon", {0x02, 0, 100 * kGon}},
        {"line end after the unit", "V1 100 gon\r\n", {0x04, 0, 0, 100 * kGon}},
        {"degrees", "Hz 90 DEG", {0x02, 0, M_PI / 2}},
        {"other unit leaves the value", "Hz 1.5 rad", {0x02, 0, 1.5}},
        {"no unit leaves the value", "V1 1.25", {0x04, 0, 0, 1.25}},
        {"heights", "ih 1.6 th 1.3", {0xC0, 0, 0, 0, 0, 1.6, 1.3}},
        {"underscore and exclamation mark separate", "IP_7!SD_2.5", {0x09, 7, 0, 0, 2.5}},
        {"negative point number", "IP -5", {0x01, -5}},
        {"the token after FOR is still tested as a label", "FOR SD 3", {0x08, 0, 0, 0, 3}},
        {"label with a non-number sets nothing", "SD abc|Hz gon gon|IP x", {}},
        {"label at the end sets nothing", "For M5|Hz", {}},
        {"an infinite value is no number", "SD 1e999", {}},
        // The unit token of Hz is tested as a label in the same pass.
        {"a label read as a unit still counts", "Hz gon|V1 100 gon", {0x04, 0, 0, 100 * kGon}},
        {"a value token is still tested as a label", "IP SD 5", {0x08, 0, 0, 0, 5}},
        {"labels are case-sensitive", "hz 100 gon|sd 5|Ih 1", {}},
        {"a value found twice keeps the later one", "SD 1|SD 2|SD x", {0x08, 0, 0, 0, 2}},
        {"two records in one text: the later values", "IP 1|Hz 100 gon|SD 10 For M5|IP 2|Hz 200 gon|SD 20",
         {0x0B, 2, 200 * kGon, 0, 20}},
        {"first piece of a cut record", "For M5|IP 1001|Hz 100.0000 gon|", {0x03, 1001, 100 * kGon}},
        {"second piece of a cut record", "V1 100.0000 gon|SD 12.345", {0x0C, 0, 0, 100 * kGon, 12.345}},
        {"no known label", "Adr 00012|KR 1", {}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases)
        Check(CTrimbleM5Interpreter(c.text.c_str()), c);
    Check(CTrimbleM5Interpreter(nullptr), {"null text", "", {}});
}

TEST(TrimbleGeodimeterInterpreter, ReadsLabelLines)
{
    const Case cases[] = {
        {"three lines", "7=100.0000\r\n8=100.0000\r\n9=12.345", {0x0E, 0, 100 * kGon, 100 * kGon, 12.345}},
        {"record with its terminator", "7=123.4567\r\n8=98.7654\r\n9=12.345>",
         {0x0E, 0, 123.4567 * kGon, 98.7654 * kGon, 12.345}},
        {"lines split at CR alone", "8=100\r9=5", {0x0C, 0, 0, 100 * kGon, 5}},
        {"blanks before the value", "7=   50.0000", {0x02, 0, 50 * kGon}},
        {"label without a value sets nothing", "7\r\n7=\r\n8=abc", {}},
        {"labels are read whole: 74 and 93 are no Hz and no distance", "74=12.5\r\n93=1.5\r\n80=3", {}},
        {"a point number and a label not read", "5=123\r\n0=1", {0x01, 123}},
        {"a point id with letters is its name", "5=GDEM5415\r\n9=5", {0x208, 0, 0, 0, 5, 0, 0, "GDEM5415"}},
        {"a line without an equals sign", "7100\r\n9=5", {0x08, 0, 0, 0, 5}},
        {"two records in one text: the later values", "7=100\r\n9=1>\r\n7=200\r\n9=2>", {0x0A, 0, 200 * kGon, 0, 2}},
        {"first piece of a cut record", "7=100.0000\r\n8=10", {0x06, 0, 100 * kGon, 10 * kGon}},
        {"second piece of a cut record", "0.0000\r\n9=12.345>", {0x08, 0, 0, 0, 12.345}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases)
        Check(CTrimbleGeodimeterInterpreter(c.text.c_str()), c);
}

// A job file as the instrument exports it: the job's and the station's lines, then each point from its
// line of label 5 on. Each reading stops before the next point and says where it begins.
TEST(TrimbleGeodimeterInterpreter, ReadsAJobFilePointByPointFromTheOffset)
{
    const std::string job = "50=GARAGE\r\n2=ST1\r\n3=1.550\r\n21=0.0000\r\n7=0.0000\r\n"
                            "5=101\r\n4=12\r\n6=1.300\r\n7=100.0000\r\n8=99.5000\r\n9=12.345\r\n"
                            "5=K7\r\n7=200.0000\r\n8=101.0000\r\n"
                            "5=103\r\n74=1013\r\n";
    const Case cases[] = {{"the job's head with its backsight reading is no point", "", {}},
                          {"point 101", "", {0x0F, 101, 100 * kGon, 99.5 * kGon, 12.345}},
                          {"point K7, angles only", "", {0x206, 0, 200 * kGon, 101 * kGon, 0, 0, 0, "K7"}},
                          {"point 103 without a value", "", {0x01, 103}}};
    std::size_t offset = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const CTrimbleGeodimeterInterpreter reply(job.c_str(), '>', offset);
        Check(reply, cases[i]);
        if (i + 1 < std::size(cases)) {
            ASSERT_TRUE(reply.NextRecord()) << cases[i].what;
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
    const std::string overlong(40, '1');
    const Case cases[] = {
        {"non-numbers", "IP x|Hz abc gon|V1 def gon|SD ghi|ih jkl|th mno", {}},
        {"nan", "Hz nan gon|V1 NaN gon|SD nan|ih nan|th nan", {}},
        {"infinities", "Hz inf gon|V1 -inf gon|SD infinity|ih 1e999|th -1e999", {}},
        {"empty fields at the end", "For M5|IP", {}},
        {"an empty field before the next label", "ih | th 1.3", {0x40, 0, 0, 0, 0, 0, 1.3}},
        {"overlong fields", "IP " + overlong + "|Hz " + overlong + " gon|SD " + overlong, {}},
        {"trailing garbage", "IP 1001x|Hz 100.0000x gon|V1 100..0 gon|SD 12.345m|ih 1,6", {}},
        {"a point number with a fraction", "IP 1001.5", {}},
        {"a point number beyond int32", "IP 2147483648|IP1 -99999999999", {}},
        {"hexadecimal numbers", "IP 0x10|SD 0x1p3", {}},
        {"good and bad fields in one line", "For M5|IP 1001|Hz nan gon|V1 100.0000 gon|SD 12.345x",
         {0x05, 1001, 0, 100 * kGon}},
    };
    for (const Case& c : cases)
        Check(CTrimbleM5Interpreter(c.text.c_str()), c);
}

TEST(TrimbleGeodimeterInterpreter, GarbageFieldsGiveNoValue)
{
    const std::string overlong(40, '1');
    const Case cases[] = {
        {"non-numbers", "7=abc\r\n8=x\r\n9=?>", {}},
        {"nan and infinities", "7=nan\r\n8=inf\r\n9=-inf>", {}},
        {"empty fields", "7=\r\n8=   \r\n9=>", {}},
        {"overlong fields", "7=" + overlong + "\r\n9=" + overlong + ">", {}},
        {"trailing garbage", "7=100.0000x\r\n8=100.0.0\r\n9=12.345m>", {}},
        {"more than the terminator after the value", "9=12.345>>", {}},
        {"good and bad fields in one record", "7=100.0000\r\n8=nan\r\n9=12.345>", {0x0A, 0, 100 * kGon, 0, 12.345}},
    };
    for (const Case& c : cases)
        Check(CTrimbleGeodimeterInterpreter(c.text.c_str()), c);
}

TEST(TrimbleInterpreters, ReadTheDecimalPointWhateverTheThreadsLocale)
{
    const KaCLocale german(LC_NUMERIC, "de_DE.UTF-8");
    if (std::strtod("1,5", nullptr) != 1.5)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is missing";
    Check(CTrimbleM5Interpreter("SD 12.345|ih 1.6"), {"M5", "", {0x88, 0, 0, 0, 12.345, 1.6}});
    Check(CTrimbleGeodimeterInterpreter("9=12.345"), {"Geodimeter", "", {0x08, 0, 0, 0, 12.345}});
}

} // namespace
