#include "drivers/leica/CGeoComSettings.h"
#include "drivers/leica/GsiRecordParser.h"
#include "tests/support/DriverTestValues.h"
#include "tests/support/TempRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kGon = std::numbers::pi / 200;

class GsiRecord : public ::testing::Test {
protected:
    int32_t Parse(const std::string& text, int32_t& offset)
    {
        std::memset(&record, 0xAB, sizeof record);
        return ParseGsiRecord(text.c_str(), record, offset, settings);
    }

    // The records of a raw-data file, read as the program does: from offset 0 while bit 1 is set.
    std::vector<MeasurementRecord> ReadFile(const std::string& text)
    {
        std::vector<MeasurementRecord> records;
        int32_t offset = 0;
        int32_t result = 0;
        do {
            result = Parse(text, offset);
            if (result & vemo::kConverted)
                records.push_back(record);
        } while (result & vemo::kMoreRecords);
        EXPECT_EQ(offset, int32_t(text.size()));
        return records;
    }

    kasotest::TempRegistry reg;
    CGeoComSettings settings;
    MeasurementRecord record;
};

TEST_F(GsiRecord, Gsi8RecordFromTheInstrument)
{
    const std::string text = "110001+00000123 21.322+12345678 22.322+09000000 31..00+00012345 \r\n";
    int32_t offset = 0;
    EXPECT_EQ(Parse(text, offset), vemo::kConverted);
    EXPECT_EQ(offset, int32_t(text.size()));
    EXPECT_EQ(record.flags, 0x0Fu);
    EXPECT_EQ(record.pointNumber, 123);
    EXPECT_DOUBLE_EQ(double(record.hz), testsupport::kHzOfReadingZero - 123.45678 * kGon);
    EXPECT_DOUBLE_EQ(double(record.v), 90 * kGon);
    EXPECT_DOUBLE_EQ(double(record.slopeDistance), 12.345);
    EXPECT_EQ(record.code1, 0);
    EXPECT_EQ(double(record.reflectorHeight), 0);
    EXPECT_EQ(record.reserved[sizeof record.reserved - 1], 0);
}

TEST_F(GsiRecord, Gsi16RecordReadsItsFirstWordAfterTheStarAndFillsEveryField)
{
    const std::string text = "*110001+0000000000004711 21.322+0000000012345678 22.322-0000000009000000 "
                             "31..08+0000000000123456 87..10+0000000000001500 88..10+0000000000001620 "
                             "41....+00000000000000PP 42....+00000000000000pp\r\n";
    int32_t offset = 0;
    EXPECT_EQ(Parse(text, offset), vemo::kConverted);
    EXPECT_EQ(record.flags, 0xFFu);
    EXPECT_EQ(record.pointNumber, 4711);
    EXPECT_DOUBLE_EQ(double(record.hz), testsupport::kHzOfReadingZero - 123.45678 * kGon);
    EXPECT_DOUBLE_EQ(double(record.v), -90 * kGon);
    EXPECT_DOUBLE_EQ(double(record.slopeDistance), 1.23456);
    EXPECT_DOUBLE_EQ(double(record.reflectorHeight), 1.5);
    EXPECT_DOUBLE_EQ(double(record.instrumentHeight), 1.62);
    EXPECT_EQ(record.code1, 6);
    EXPECT_EQ(record.code2, -1); // names compare with case
}

TEST_F(GsiRecord, RawDataFileOfSeveralRecordsIsReadOneAfterAnotherThroughTheOffset)
{
    const std::string first = "110001+00000001 21.322+10000000 22.322+10000000 31..00+00010000";
    const std::string text = first + " \r\n"
                                     "*110002+0000000000000002 21.322+0000000020000000 31..00+0000000000020000\r\n"
                                     "110003+00000003 22.322+30000000\r\n";
    int32_t offset = 0;
    EXPECT_EQ(Parse(text, offset), vemo::kConverted | vemo::kMoreRecords);
    EXPECT_EQ(offset, int32_t(first.size()));
    EXPECT_EQ(record.pointNumber, 1);
    EXPECT_EQ(record.flags, 0x0Fu);

    const auto records = ReadFile(text);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].pointNumber, 2);
    EXPECT_EQ(records[1].flags, 0x0Bu);
    EXPECT_DOUBLE_EQ(double(records[1].slopeDistance), 20.0);
    EXPECT_EQ(records[2].pointNumber, 3);
    EXPECT_EQ(records[2].flags, 0x05u);
    EXPECT_DOUBLE_EQ(double(records[2].v), 300 * kGon);
}

// A point id with letters is kept as the point's name; a second id, number or name, begins the next record.
TEST_F(GsiRecord, PointIdsWithLettersAreKeptAsNames)
{
    const std::string text = "*110001+00000000GDEM5415 21.322+0000000012345678 31..00+0000000000012345 \r\n"
                             "*110002+0000000000004711 21.322+0000000012345678 \r\n"
                             "110003+0000K12A 22.322+10000000\r\n";
    const auto records = ReadFile(text);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].flags, vemo::kHasPointName | vemo::kHasHz | vemo::kHasSlopeDistance);
    EXPECT_STREQ(records[0].pointName, "GDEM5415");
    EXPECT_EQ(records[0].pointNumber, 0);
    EXPECT_EQ(records[1].flags, vemo::kHasPointNumber | vemo::kHasHz);
    EXPECT_EQ(records[1].pointNumber, 4711);
    EXPECT_STREQ(records[1].pointName, "");
    EXPECT_EQ(records[2].flags, vemo::kHasPointName | vemo::kHasV);
    EXPECT_STREQ(records[2].pointName, "K12A");
}

TEST_F(GsiRecord, AnyFieldMetTwiceEndsTheRecord)
{
    const std::string text = "21.322+10000000 31..00+00010000 21.322+20000000";
    int32_t offset = 0;
    EXPECT_EQ(Parse(text, offset), vemo::kConverted | vemo::kMoreRecords);
    EXPECT_EQ(offset, 31);
    EXPECT_EQ(record.flags, 0x0Au);
    EXPECT_EQ(Parse(text, offset), vemo::kConverted);
    EXPECT_EQ(offset, int32_t(text.size()));
    EXPECT_DOUBLE_EQ(double(record.hz), testsupport::kHzOfReadingZero - 200 * kGon);
}

TEST_F(GsiRecord, SkipsWordsOfUnknownLengthOrUnusableUnitAndUnconfiguredIndices)
{
    const std::string text = "110001+00000007 junk 21.329+10000000 22.322+10000000 51..00+00010000 31..05+00010000";
    int32_t offset = 0;
    EXPECT_EQ(Parse(text, offset), vemo::kConverted);
    EXPECT_EQ(record.flags, 0x05u);
    EXPECT_EQ(record.hz, 0);
    EXPECT_EQ(record.slopeDistance, 0);
}

TEST_F(GsiRecord, AnIndexConfiguredAsZeroMatchesNoWord)
{
    // The middle token is of no GSI length, so its index reads as 0.
    const std::string text = "110001+00000007 xx 21.322+10000000";
    settings.Text("ID") = "";
    settings.Text("HORZ") = "0";
    settings.Text("DIST") = "abc";
    int32_t offset = 0;
    EXPECT_EQ(Parse(text, offset), 0);
    EXPECT_EQ(record.flags, 0u);
    EXPECT_EQ(record.pointNumber, 0);
}

TEST_F(GsiRecord, AnIndexConfiguredTwiceFillsOnlyTheFirstFieldInMatchOrder)
{
    settings.Text("VERT") = "21";
    int32_t offset = 0;
    EXPECT_EQ(Parse("21.322+10000000", offset), vemo::kConverted);
    EXPECT_EQ(record.flags, vemo::kHasHz);
    settings.Text("ID") = "21junk";
    EXPECT_EQ(Parse("21.322+10000000", offset = 0), vemo::kConverted);
    EXPECT_EQ(record.flags, vemo::kHasPointNumber);
    EXPECT_EQ(record.pointNumber, 10000000);
}

TEST_F(GsiRecord, EmptyOrWhiteTextGivesNoRecordAndMovesPastTheWhiteSpace)
{
    for (const std::string text : {"", " \r\n\t "}) {
        int32_t offset = 0;
        EXPECT_EQ(Parse(text, offset), 0);
        EXPECT_EQ(record.flags, 0u);
        EXPECT_EQ(offset, int32_t(text.size()));
    }
}

} // namespace
