// Raw-data files read through a driver module into measurements, and their grouping by point numbers.
#include "app/instrument/CVemoDriver.h"
#include "app/instrument/KaVemoMathOfflineReader.h"
#include "core/util/KaTextCodec.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TempRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using MeasurementList = TKaListHeader<KaTheodolitMeasurement>;

void AddMeasurement(MeasurementList& list, std::int32_t pointNumber, std::uint32_t flags = vemo::kHasPointNumber)
{
    auto* measurement = new KaTheodolitMeasurement;
    measurement->Record().flags = flags;
    measurement->Record().pointNumber = pointNumber;
    list.Add(measurement);
}

std::vector<std::int32_t> PointNumbers(const MeasurementList& list)
{
    std::vector<std::int32_t> numbers;
    for (const KaTheodolitMeasurement* m = list.First(); m;
         m = static_cast<const KaTheodolitMeasurement*>(m->NextConst()))
        numbers.push_back(m->Record().pointNumber);
    return numbers;
}

std::vector<std::pair<std::uint32_t, std::vector<std::int32_t>>> Groups(const KaVemoMathOfflineList& groups)
{
    std::vector<std::pair<std::uint32_t, std::vector<std::int32_t>>> result;
    for (const KaVemoMathOfflineListnode* g = groups.First(); g;
         g = static_cast<const KaVemoMathOfflineListnode*>(g->NextConst()))
        result.emplace_back(g->GetKey(), PointNumbers(g->GetMeasurements()));
    return result;
}

// A GSI-8 line: point number, horizontal and vertical angle in gon, distance in metres.
std::string GsiLine(int point, double hz, double v, double distance)
{
    char line[128];
    std::snprintf(line, sizeof line, "110%03d+%08d 21.322+%08ld 22.322+%08ld 31..00+%08ld \r\n", point % 1000, point,
                  std::lround(hz * 1e5), std::lround(v * 1e5), std::lround(distance * 1e3));
    return line;
}

// One measurement of a raw-data file: its point number (0 where the format has none) and readings in gon
// and metres.
struct RawRecord {
    std::int32_t point;
    double hzGon;
    double vGon;
    double distance;
};

std::string M5Record(const RawRecord& r, const char* lineEnd)
{
    char line[160];
    std::snprintf(line, sizeof line, "For M5|IP %d|Hz %.4f gon|V1 %.4f gon|SD %.3f m%s", r.point, r.hzGon, r.vGon,
                  r.distance, lineEnd);
    return line;
}

std::string GeodimeterRecord(const RawRecord& r, const char* lineEnd)
{
    char record[160];
    std::snprintf(record, sizeof record, "7=%.4f%s8=%.4f%s9=%.3f>%s", r.hzGon, lineEnd, r.vGon, lineEnd, r.distance,
                  lineEnd);
    return record;
}

// A "?" frame in gon and millimetres, closed by ETX.
std::string TopconRecord(const RawRecord& r, const char* lineEnd)
{
    char frame[160];
    std::snprintf(frame, sizeof frame, "?%09ldm%07ld+%07ldg%021d\x03%s", std::lround(r.distance * 1000),
                  std::lround(r.vGon * 1e4), std::lround(r.hzGon * 1e4), 0, lineEnd);
    return frame;
}

class OfflineReader : public ::testing::Test {
protected:
    std::wstring WriteFile(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder.Path(name), std::ios::binary) << bytes;
        return folder.WidePath(name);
    }

    kasotest::TempRegistry reg; // the driver saves its settings when it is unloaded
    ScopedTempFolder folder;
    MeasurementList list;
};

TEST(OfflineList, GroupsByBlocksOfPointNumbersInOrderOfTheirFirstMeasurement)
{
    MeasurementList source;
    for (std::int32_t number : {1, 1000, 999, 2500, -1})
        AddMeasurement(source, number);
    AddMeasurement(source, 0, 0); // no point number
    const KaVemoMathOfflineList groups(source, 3);
    using Group = std::pair<std::uint32_t, std::vector<std::int32_t>>;
    EXPECT_EQ(Groups(groups),
              (std::vector<Group>{{0, {1, 999, 0}}, {1000, {1000}}, {2000, {2500}}, {4294967000u, {-1}}}));
    ASSERT_NE(groups.FindGroup(4294967295u), nullptr);
    EXPECT_EQ(groups.FindGroup(4294967295u)->GetKey(), 4294967000u);
    EXPECT_EQ(groups.FindGroup(2999)->GetKey(), 2000u);
    EXPECT_EQ(groups.FindGroup(3000), nullptr);
    // The groups hold copies: the source keeps its measurements.
    EXPECT_EQ(source.Count(), 6);
    EXPECT_NE(groups.First()->GetMeasurements().First(), source.First());

    const KaVemoMathOfflineList tens(source, 1);
    EXPECT_EQ(Groups(tens).front(), (Group{0, {1, 0}}));
    const KaVemoMathOfflineList all(source, 12); // one block beyond every 32-bit number
    EXPECT_EQ(Groups(all).size(), 1u);
}

TEST_F(OfflineReader, HundredsOfGsiLinesThroughTheLeicaDriverInFileOrder)
{
    CVemoDriver driver(string2wstring(DRV_LEICA));
    ASSERT_TRUE(driver.IsValid()) << driver.GetError();
    std::string file;
    for (int i = 1; i <= 300; ++i)
        file += GsiLine(i * 10, 100 + i * 0.01, 95.5, 10 + i * 0.1);
    AddMeasurement(list, 4711); // replaced by the file's contents

    KaVemoMathOfflineReader reader(list);
    ASSERT_TRUE(reader.LoadRawFile(WriteFile("raw.gsi", file), driver));
    ASSERT_EQ(list.Count(), 300);
    int expected = 10;
    for (const KaTheodolitMeasurement* m = list.First(); m;
         m = static_cast<const KaTheodolitMeasurement*>(m->NextConst()), expected += 10) {
        ASSERT_EQ(m->Record().pointNumber, expected);
        ASSERT_EQ(m->Record().flags, 0x0Fu);
    }
    const MeasurementRecord& last = list.Last()->Record();
    EXPECT_NEAR(500 - last.hz * 200 / std::numbers::pi, 103.0, 1e-9);
    EXPECT_NEAR(last.v * 200 / std::numbers::pi, 95.5, 1e-9);
    EXPECT_NEAR(last.slopeDistance, 40.0, 1e-9);
    const auto groups = Groups(reader.GetGroups());
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].first, 0u);
    EXPECT_EQ(groups[0].second.size(), 99u);
    EXPECT_EQ(groups[3].first, 3000u);
    EXPECT_EQ(groups[3].second, std::vector<std::int32_t>{3000});
}

// A file of records read through a driver gives one measurement for each record, in file order, with the
// record's values, whatever line ends the file has.
TEST_F(OfflineReader, EveryRecordOfARawDataFileBecomesAMeasurement)
{
    const struct {
        const char* name;
        const char* driver;
        std::string (*record)(const RawRecord&, const char*);
        std::uint32_t flags;
    } drivers[] = {
        {"M5", DRV_TRIMBLE, &M5Record, 0x0F},
        {"Geodimeter", DRV_GEODIMETER, &GeodimeterRecord, 0x0E},
        {"Topcon", DRV_TOPCON, &TopconRecord, 0x0E},
    };
    std::vector<RawRecord> records;
    for (int i = 1; i <= 50; ++i)
        records.push_back({1000 + i, 10 + 7.5 * i, 95 + 0.1 * i, 2 + 0.25 * i});
    for (const auto& d : drivers) {
        CVemoDriver driver(string2wstring(d.driver));
        ASSERT_TRUE(driver.IsValid()) << driver.GetError();
        for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
            SCOPED_TRACE(std::string(d.name) + (lineEnd[0] == '\n' ? " LF" : lineEnd[1] ? " CR LF" : " CR"));
            std::string file;
            for (const RawRecord& r : records)
                file += d.record(r, lineEnd);
            KaVemoMathOfflineReader reader(list);
            ASSERT_TRUE(reader.LoadRawFile(WriteFile("raw.txt", file), driver));
            ASSERT_EQ(list.Count(), 50);
            const KaTheodolitMeasurement* m = list.First();
            for (const RawRecord& r : records) {
                const MeasurementRecord& got = m->Record();
                ASSERT_EQ(got.flags, d.flags) << r.point;
                EXPECT_EQ(got.pointNumber, d.flags & vemo::kHasPointNumber ? r.point : 0);
                EXPECT_NEAR(500 - got.hz * 200 / std::numbers::pi, r.hzGon, 1e-9) << r.point;
                EXPECT_NEAR(got.v * 200 / std::numbers::pi, r.vGon, 1e-9) << r.point;
                EXPECT_NEAR(got.slopeDistance, r.distance, 1e-9) << r.point;
                m = static_cast<const KaTheodolitMeasurement*>(m->NextConst());
            }
        }
    }
}

// A damaged record gives no measurement, or only the values it holds whole; the records around it stay.
TEST_F(OfflineReader, ADamagedRecordLosesNoOtherRecord)
{
    CVemoDriver m5(string2wstring(DRV_TRIMBLE));
    ASSERT_TRUE(m5.IsValid()) << m5.GetError();
    const std::string file = M5Record({1, 100, 100, 5}, "\r\n") + "For M5|IP 2|Hz 1x0 gon|V1 nan gon|SD 6\r\n" +
                             "\x01\xff garbage\r\n\r\n" + M5Record({3, 300, 100, 7}, "\r\n");
    KaVemoMathOfflineReader reader(list);
    ASSERT_TRUE(reader.LoadRawFile(WriteFile("damaged.txt", file), m5));
    EXPECT_EQ(PointNumbers(list), (std::vector<std::int32_t>{1, 2, 3}));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(static_cast<const KaTheodolitMeasurement*>(list.First()->NextConst())->Record().flags, 0x09u);
}

TEST_F(OfflineReader, DamagedGsiFilesEndWithTheRecordsAroundTheDamage)
{
    CVemoDriver driver(string2wstring(DRV_LEICA));
    ASSERT_TRUE(driver.IsValid()) << driver.GetError();
    const std::string good = GsiLine(1, 100, 100, 5) + GsiLine(2, 200, 100, 6);
    const std::string tail = GsiLine(3, 300, 100, 7);
    const struct {
        const char* name;
        std::string damage;
        std::vector<std::int32_t> expected;
    } cases[] = {
        {"cut words", "110004+0000 21.322+1234\r\n", {1, 2, 3}},
        {"garbage", "\x01\xff#### ****** ++++++++++++++ 11..\r\n", {1, 2, 3}},
        // The cut word swallows the next line's point number: its angles join point 5.
        {"line without end", "110005+00000005 21.322+100", {1, 2, 5}},
        // The driver reads up to the 0 byte: point 6's id alone is no measurement.
        {"0 byte", std::string("110006+00000006\0 21.322+10000000\r\n", 34), {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KaVemoMathOfflineReader reader(list);
        ASSERT_TRUE(reader.LoadRawFile(WriteFile("damaged.gsi", good + c.damage + tail), driver));
        EXPECT_EQ(PointNumbers(list), c.expected);
    }
}

TEST_F(OfflineReader, StopsWhenTheDriverDoesNotMoveOn)
{
    CVemoDriver driver(string2wstring(LINE_TEST_DRIVER));
    ASSERT_TRUE(driver.IsValid()) << driver.GetError();
    KaVemoMathOfflineReader reader(list);
    // Three records, the driver telling more follow after the first two.
    ASSERT_TRUE(reader.LoadRawFile(WriteFile("three.txt", "M 3 1 2 3\r\nM 1 1 2 3\r\nM 2 1 2 3\r\n"), driver));
    EXPECT_EQ(PointNumbers(list), (std::vector<std::int32_t>{3, 1, 2}));
    EXPECT_TRUE(reader.GetProblems().empty());
    // The damaged record (a point number alone, no measurement) is read once, then reading ends instead of
    // repeating it for ever, and that is a problem at its line.
    ASSERT_TRUE(reader.LoadRawFile(WriteFile("stuck.txt", "M 3 1 2 3\r\nS 9\r\nM 2 1 2 3\r\n"), driver));
    EXPECT_EQ(PointNumbers(list), (std::vector<std::int32_t>{3}));
    ASSERT_EQ(reader.GetProblems().size(), 1u);
    EXPECT_EQ(reader.GetProblems()[0].kind, KaVemoMathOfflineReader::Problem::DriverStuck);
    EXPECT_EQ(reader.GetProblems()[0].line, 2u);
}

// The identifiers of a list's measurements: the point number, or the name an id with letters gave.
std::vector<std::string> Ids(const MeasurementList& list)
{
    std::vector<std::string> ids;
    for (const KaTheodolitMeasurement* m = list.First(); m;
         m = static_cast<const KaTheodolitMeasurement*>(m->NextConst())) {
        const MeasurementRecord& r = m->Record();
        ids.push_back(r.flags & vemo::kHasPointNumber ? std::to_string(r.pointNumber)
                      : r.flags & vemo::kHasPointName ? std::string(r.pointName)
                                                      : std::string("-"));
    }
    return ids;
}

// A job file as a Geodimeter instrument exports it (tests/data/rawdata/garage.job): label lines, no record ends,
// each point from its line 5= on. One measurement per measured point, ids with letters kept; the job's head
// and a point with coordinates alone are no measurement.
TEST_F(OfflineReader, GeodimeterJobFileGivesOneMeasurementPerPoint)
{
    CVemoDriver driver(string2wstring(DRV_GEODIMETER));
    ASSERT_TRUE(driver.IsValid()) << driver.GetError();
    KaVemoMathOfflineReader reader(list);
    ASSERT_TRUE(reader.LoadRawFile(L"" KASO_TEST_DATA "/rawdata/garage.job", driver));
    EXPECT_EQ(Ids(list), (std::vector<std::string>{"1001", "1002", "1003", "T1", "1004", "1005", "1006", "FIRST.A",
                                                  "1007", "1008", "1009"}));
    EXPECT_TRUE(reader.GetProblems().empty());
    const MeasurementRecord& first = list.First()->Record();
    EXPECT_EQ(first.flags, 0x0Fu);
    EXPECT_NEAR(500 - first.hz * 200 / std::numbers::pi, 12.3456, 1e-9);
    EXPECT_NEAR(first.v * 200 / std::numbers::pi, 99.8765, 1e-9);
    EXPECT_NEAR(first.slopeDistance, 8.432, 1e-9);
    EXPECT_EQ(list.Last()->Record().flags, 0x07u) << "1009 was measured without a distance";
}

// A GSI-16 file (tests/data/rawdata/facade16.gsi) whose point ids hold letters: each keeps its id as its name;
// an id of ten digits is a number; the station line (id and instrument height) and a code alone are no
// measurement.
TEST_F(OfflineReader, Gsi16IdsWithLettersAreKept)
{
    CVemoDriver driver(string2wstring(DRV_LEICA));
    ASSERT_TRUE(driver.IsValid()) << driver.GetError();
    KaVemoMathOfflineReader reader(list);
    ASSERT_TRUE(reader.LoadRawFile(L"" KASO_TEST_DATA "/rawdata/facade16.gsi", driver));
    EXPECT_EQ(Ids(list), (std::vector<std::string>{"GDEM5415", "GDEM5416", "4711", "K12", "1234567890",
                                                  "WALL.NORTH.EAST."}));
    const MeasurementRecord& first = list.First()->Record();
    EXPECT_EQ(first.flags, vemo::kHasPointName | 0x4Eu);
    EXPECT_NEAR(500 - first.hz * 200 / std::numbers::pi, 123.45678, 1e-9);
    EXPECT_NEAR(first.slopeDistance, 12.345, 1e-9);
    EXPECT_NEAR(first.reflectorHeight, 1.5, 1e-9);
    EXPECT_TRUE(reader.GetProblems().empty());
}

// An impossible value is a problem at its line; its record keeps its other values and is a measurement while
// one of them is measured, and the records after it stay.
TEST_F(OfflineReader, RecordsWithImpossibleValuesAreProblemsAtTheirLines)
{
    CVemoDriver m5(string2wstring(DRV_TRIMBLE));
    ASSERT_TRUE(m5.IsValid()) << m5.GetError();
    const std::string file = M5Record({1, 100, 100, 5}, "\r\n") + M5Record({2, 100, 100, -5}, "\r\n") +
                             M5Record({3, 100, 100, 7}, "\r\n") + "For M5|IP 4|V1 1e300\r\n";
    KaVemoMathOfflineReader reader(list);
    ASSERT_TRUE(reader.LoadRawFile(WriteFile("odd.m5", file), m5));
    EXPECT_EQ(PointNumbers(list), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(static_cast<const KaTheodolitMeasurement*>(list.First()->NextConst())->Record().flags, 0x07u)
        << "point 2 keeps its angles";
    ASSERT_EQ(reader.GetProblems().size(), 2u);
    EXPECT_EQ(reader.GetProblems()[0].kind, KaVemoMathOfflineReader::Problem::Refused);
    EXPECT_EQ(reader.GetProblems()[0].line, 2u);
    EXPECT_EQ(reader.GetProblems()[0].record.refusedFields, vemo::kHasSlopeDistance);
    EXPECT_DOUBLE_EQ(reader.GetProblems()[0].record.slopeDistance, -5);
    EXPECT_EQ(reader.GetProblems()[1].line, 4u);
    EXPECT_EQ(reader.GetProblems()[1].record.refusedFields, vemo::kHasV);
}

// A driver that lets impossible values through: the reader drops them itself, as problems at their lines; a
// record keeps its possible values, and one left without a measured value is no measurement. Only the reader's
// own check stands here.
TEST_F(OfflineReader, TheReaderDropsImpossibleValuesADriverLetThrough)
{
    CVemoDriver driver(string2wstring(UNCHECKED_LINE_TEST_DRIVER));
    ASSERT_TRUE(driver.IsValid()) << driver.GetError();
    KaVemoMathOfflineReader reader(list);
    ASSERT_TRUE(reader.LoadRawFile(WriteFile("unchecked.txt", "M 1 100 100 5\r\nM 2 100 100 -5\r\nM 3 1e300 -1 0\r\n"),
                                   driver));
    EXPECT_EQ(PointNumbers(list), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(static_cast<const KaTheodolitMeasurement*>(list.First()->NextConst())->Record().flags, 0x07u);
    ASSERT_EQ(reader.GetProblems().size(), 2u);
    EXPECT_EQ(reader.GetProblems()[0].line, 2u);
    EXPECT_EQ(reader.GetProblems()[0].record.refusedFields, vemo::kHasSlopeDistance);
    EXPECT_EQ(reader.GetProblems()[1].line, 3u);
    EXPECT_EQ(reader.GetProblems()[1].record.refusedFields, vemo::kHasHz | vemo::kHasV | vemo::kHasSlopeDistance);
}

TEST_F(OfflineReader, MissingEmptyAndDriverlessReads)
{
    CVemoDriver driver(string2wstring(LINE_TEST_DRIVER));
    AddMeasurement(list, 7);
    KaVemoMathOfflineReader reader(list);
    EXPECT_EQ(Groups(reader.GetGroups()).size(), 1u); // built over the list as it was

    EXPECT_FALSE(reader.LoadRawFile(folder.WidePath("none.gsi"), driver));
    EXPECT_EQ(PointNumbers(list), std::vector<std::int32_t>{7});

    // A file written on Windows may differ in letter case from the name asked for.
    WriteFile("RAW.TXT", "M 5 1 2 3\r\n");
    EXPECT_TRUE(reader.LoadRawFile(folder.WidePath("raw.txt"), driver));
    EXPECT_EQ(PointNumbers(list), std::vector<std::int32_t>{5});

    EXPECT_TRUE(reader.LoadRawFile(WriteFile("empty.txt", ""), driver));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(reader.GetGroups().Count(), 0);

    AddMeasurement(list, 8);
    CVemoDriver none;
    EXPECT_TRUE(reader.LoadRawFile(WriteFile("some.txt", "M 5 1 2 3\r\n"), none));
    EXPECT_EQ(list.Count(), 0);
}

} // namespace
