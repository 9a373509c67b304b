/*
 * Checks the GSI import in layers: a line is cut into words, a word gives its sign and digits, a
 * data item collects the words of one line, and KaPointList turns each line with coordinates into
 * a point. The two downloads at the top feed both the item tests and the file tests, so a change
 * to one of their lines must be carried over to the expected points and to the tests that pick
 * lines by index. Expected values are in metres and radians unless a test asks for another unit.
 * The file tests write their input into a temporary folder first and then read it back through the
 * list.
 */
#include "core/points/GsiLineItemizer.h"
#include "core/points/KaGsiDataItem.h"
#include "core/points/KaGsiWord.h"
#include "core/points/KaPointList.h"

#include "tests/core/objects/EventLog.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;
// Factors that turn degrees and gon into radians. A full circle has 360 degrees or 400 gon, so 90
// * kDegree and 100 * kGon are both a quarter circle.
constexpr double kDegree = kPi / 180;
constexpr double kGon = kPi / 200;

// A GSI-8 download of coordinates and polar measurements, one block a line, as a Leica instrument sends
// it: point names of numbers and letters, an instrument message, units 0 (mm), 2 (gon), 3 (degree),
// 6 (1/10 mm) and 8 (1/100 mm).
const std::vector<std::string> kGsi8Download = {
    "110001+00000A12 81..00+00012345 82..00+00023456 83..00+00000789 ",
    "110002+GDEM5415 21.322+12345678 22.322+09000000 31..00+00012345 81..06+00123456 82..06-00012345 "
    "83..08+00123456 ",
    "110003+00000103 21.103+27000000 22.103+09000000 31..00+00004500 ",
    "@W427",
    "110004+00000104 81..00-00001000 82..00+00002000 ",
};

// A GSI-16 download: each block opens with "*", coordinates need all sixteen digits, unit 4 is
// sexagesimal degrees.
const std::vector<std::string> kGsi16Download = {
    "*110001+0000000000000A12 81..00+0000000565300123 82..00+0000005432100456 83..00+0000000000123456 ",
    "*110002+00000000GDEM5415 21.324+0000000012345120 22.322+0000000010000000 31..06+0000000000123456 "
    "81..08+0000000056530012 82..06+0000054321004567 ",
    "*110003+0000000000000103 21.102+0000000012345678 22.102+0000000009876543 31..00+0000000000012345 ",
};

// What a point must look like after the import, with its coordinates in metres. The control flags
// tell which coordinates the line held: 7 when all three were there, 3 when the height was
// missing.
struct ExpectedPoint {
    unsigned int id;
    const wchar_t* name;
    double x, y, z;
    short controlFlags;
};

// Three points from five lines: the polar line of 103 has no coordinates and "@W427" is a message,
// so neither gives a point. Units differ within one line set: 00123456 is 12.3456 m in unit 6 but
// 1.23456 m in unit 8. Point 104 has no height word, hence z 0 and flags 3.
const std::vector<ExpectedPoint> kGsi8Points = {
    {12, L"A12", 12.345, 23.456, 0.789, 7},
    {5415, L"GDEM5415", 12.3456, -1.2345, 1.23456, 7},
    {104, L"104", -1.0, 2.0, 0.0, 3},
};

// The sixteen digits matter here: 5432100456 mm is 5432100.456 m, which eight digits could not
// hold. Point 5415 mixes unit 8 for the easting (56530012 gives 565.30012) with unit 6 for the
// northing, and has no height word. The polar line of 103 gives no point.
const std::vector<ExpectedPoint> kGsi16Points = {
    {12, L"A12", 565300.123, 5432100.456, 123.456, 7},
    {5415, L"GDEM5415", 565.30012, 5432100.4567, 0.0, 3},
};

// Puts lineEnd after every line, the last one too, so a joined download ends with a line end.
std::string Join(const std::vector<std::string>& lines, const std::string& lineEnd)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + lineEnd;
    return text;
}

// Binary mode keeps "\n" and "\r\n" as given, where text mode on Windows would turn the first into
// the second. The stream is a temporary, so the file is flushed and closed when the statement ends
// and can be read right after.
void Store(const std::string& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

// Compares the list with the expected points in order, from the first to the last. The scale turns
// the expected metres into the unit the list was read in, for example 1000 for millimetres.
void ExpectPoints(const KaPointList& list, const std::vector<ExpectedPoint>& expected, double scale = 1)
{
    // The walk below follows the list without testing for null, so the counts must agree first. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
    const KaPoint* point = list.First();
    for (const ExpectedPoint& e : expected) {
        SCOPED_TRACE(testing::Message() << "point " << e.id);
        EXPECT_EQ(point->GetId(), e.id);
        EXPECT_EQ(point->GetName(), e.name);
        EXPECT_DOUBLE_EQ(point->x, e.x * scale);
        EXPECT_DOUBLE_EQ(point->y, e.y * scale);
        EXPECT_DOUBLE_EQ(point->z, e.z * scale);
        EXPECT_EQ(point->GetControlFlags(), e.controlFlags);
        point = point->NextConst();
    }
}

// Asks the itemizer for words until it has no more and copies each into a string, so the result
// does not depend on the itemizer, which ends with this call.
std::vector<std::string> Words(const std::string& line)
{
    GsiLineItemizer itemizer(line);
    std::vector<std::string> words;
    while (const auto word = itemizer.NextWord())
        words.emplace_back(*word);
    return words;
}

TEST(GsiLineItemizer, CutsLinesIntoWords)
{
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // The "*" that opens a GSI-16 block is dropped from its first word. A line end stops the
    // cutting even when more text follows it. A "!" takes the rest of the line as one word, blanks
    // included, while "xx" begins no word and is passed over up to "?1". An empty or blank line
    // gives no words.
    const Case cases[] = {
        {"110001+00000A12 81..00+00012345 ", {"110001+00000A12", "81..00+00012345"}},
        {"*110001+0000000000000A12 81..00+0000000565300123",
         {"110001+0000000000000A12", "81..00+0000000565300123"}},
        // Blanks inside the first 15 characters of a later word belong to it.
        {"110001+00000A12 41....+ AB CD12 81..00+00012345", {"110001+00000A12", "41....+ AB CD12", "81..00+00012345"}},
        {"110001+00000A12\r\n81..00+00012345", {"110001+00000A12"}},
        {"!text to the end 11....+00000001", {"!text to the end 11....+00000001"}},
        {"  xx ?1 110001+00000A12", {"?1", "110001+00000A12"}},
        {"@W427", {"@W427"}},
        {"", {}},
        {" \r\n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Words(c.line), c.words) << c.line;
}

TEST(KaGsiDataItem, DecodesTheValueOfEachUnit)
{
    struct Case {
        const char* word;
        int bit;
        double metresOrRadian;
    };
    // The last character before the sign is the unit. Unit 0 counts mm, so 12345 is 12.345 m;
    // units 1 and 7 count thousandths and ten-thousandths of a foot, so 00010000 is 10 ft or 1 ft.
    // In unit 4 the digits are degrees, minutes, seconds and tenths: 12345120 is 123 degrees 45
    // minutes 12.0 seconds. In unit 5, 16000000 is a quarter circle, so a full one is 64000000.
    const Case cases[] = {
        {"81..00+00012345", KaGsiDataItem::kEasting, 12.345},
        {"82..01+00010000", KaGsiDataItem::kNorthing, 10 * 0.3048},
        {"21.322+10000000", KaGsiDataItem::kHorizontal, kPi / 2},
        {"22.323+09000000", KaGsiDataItem::kVertical, kPi / 2},
        {"21.324+12345120", KaGsiDataItem::kHorizontal, (123 + 45 / 60.0 + 12.0 / 3600) * kDegree},
        {"21.324+0000000009030155", KaGsiDataItem::kHorizontal, (90 + 30 / 60.0 + 15.5 / 3600) * kDegree},
        {"21.324-18000000", KaGsiDataItem::kHorizontal, -kPi},
        {"22.325+16000000", KaGsiDataItem::kVertical, kPi / 2},
        {"81..06+00012345", KaGsiDataItem::kEasting, 1.2345},
        {"83..07+00010000", KaGsiDataItem::kHeight, 0.3048},
        {"31..08+00123456", KaGsiDataItem::kSlopeDistance, 1.23456},
        {"81..00-0000000565300123", KaGsiDataItem::kEasting, -565300.123},
        // A unit that is no digit, or the digit 9, leaves the data number as it is.
        {"83....+00000042", KaGsiDataItem::kHeight, 42},
        {"83..09+00000042", KaGsiDataItem::kHeight, 42},
    };
    for (const Case& c : cases) {
        const KaGsiDataItem item(c.word);
        // The mask covers several bits at once, so equality shows that the word set its own bit
        // and none of the others in the mask.
        EXPECT_EQ(item.MaskData(0x7F), c.bit) << c.word;
        // The same number is expected for metres and for radians: a target unit of the other kind
        // leaves a length in metres and an angle in radians. For the easting of 565300.123
        // neighbouring doubles lie about 1e-10 apart, so the tolerance of 1e-12 asks for the very
        // same double there.
        EXPECT_NEAR(item.GetData(c.bit, KaUnitMeter), c.metresOrRadian, 1e-12) << c.word;
        EXPECT_NEAR(item.GetData(c.bit, KaAngleRadian), c.metresOrRadian, 1e-12) << c.word;
    }
}

// The word reader the import shares with the Leica driver: sign and all digits, or no number at all.
TEST(KaGsiWord, ReadsTheSignAndEveryDataDigitOrNoNumber)
{
    struct Case {
        const char* word;
        std::optional<std::int64_t> number;
    };
    // Data must be a sign and exactly 8 or 16 digits. The longest number needs a 64-bit integer:
    // 9999999999999999 lies above 2^53 and would round to 10000000000000000 in a double.
    const Case cases[] = {
        {"31..06+0000000123456789", 123456789},
        {"87..10-00001500", -1500},
        {"81..00-9999999999999999", -9999999999999999},
        {"31..00+1234567", std::nullopt},          // seven digits
        {"31..00+123456789", std::nullopt},        // nine
        {"31..00 00001500", std::nullopt},         // no sign
        {"31..00+0000150x", std::nullopt},
        {"31..0", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KaGsiWord(c.word).Number(), c.number) << c.word;
    // The unit digit scales the number: 123456789 in unit 6 is divided by 10000 and -1500 in unit
    // 0 by 1000. Length and Angle each give no value when the unit is of the other kind.
    EXPECT_DOUBLE_EQ(*KaGsiWord("31..06+0000000123456789").Length(), 12345.6789);
    EXPECT_DOUBLE_EQ(*KaGsiWord("87..10-00001500").Length(), -1.5);
    EXPECT_FALSE(KaGsiWord("21.322+10000000").Length()) << "gon is no length";
    EXPECT_FALSE(KaGsiWord("31..00+00001500").Angle()) << "metres are no angle";
    // Unlike Number, LeadingNumber takes a word that is not all digits and reads up to the first
    // other character: 0000150x gives 150.
    EXPECT_EQ(KaGsiWord("31..00+0000150x").LeadingNumber(), 150);
}

TEST(KaGsiDataItem, ConvertsToTheUnitAskedForAndGivesZeroForWhatItLacks)
{
    const KaGsiDataItem item("110001+00000A12 81..00+00012345 22.322+10000000");
    EXPECT_DOUBLE_EQ(item.GetData(KaGsiDataItem::kEasting, KaUnitMillimeter), 12345);
    // The vertical angle is stored as 100 gon, which is 90 degrees. KaAngleGon and KaUnitGon both
    // ask for gon and must agree.
    EXPECT_DOUBLE_EQ(item.GetData(KaGsiDataItem::kVertical, KaAngleGon), 100);
    EXPECT_DOUBLE_EQ(item.GetData(KaGsiDataItem::kVertical, KaAngleDegree), 90);
    EXPECT_DOUBLE_EQ(item.GetData(KaGsiDataItem::kVertical, KaUnitGon), 100);
    // GetData answers for a single value bit that is set. It gives 0 for a word the line lacks,
    // for the point number although the line has one, for two bits together although both are set,
    // and for the message bit.
    for (const int bit : {KaGsiDataItem::kHorizontal, KaGsiDataItem::kHeight, KaGsiDataItem::kPointNumber,
                          KaGsiDataItem::kEasting | KaGsiDataItem::kVertical, KaGsiDataItem::kMessage}) {
        EXPECT_EQ(item.GetData(bit, KaUnitMeter), 0) << bit;
        EXPECT_EQ(item.GetData(bit, KaAngleRadian), 0) << bit;
    }
    EXPECT_TRUE(item.IsAnyDataSet());
    EXPECT_FALSE(item.IsErrorMessage());
    // A null line is allowed and gives an item with no data.
    EXPECT_FALSE(KaGsiDataItem(nullptr).IsAnyDataSet());
}

TEST(KaGsiDataItem, ReadsPointNamesAndNumbers)
{
    struct Case {
        const char* word;
        const char* name;
        std::int32_t number;
        bool fits; // the number is a 32-bit id
        std::uint32_t id;
    };
    // The name is the data without leading zeros, the number is the run of digits at its end:
    // 0A0B0C10 has the name A0B0C10 and the number 10. A name without digits at its end gives 0,
    // which still fits as an id. 4294967308 is 2^32 + 12 and would wrap to 12, the id of another
    // point; 4294967295 is the largest id that fits, though the signed number is already held at
    // its maximum.
    const Case cases[] = {
        {"110001+00000A12", "A12", 12, true, 12},
        {"110002+GDEM5415", "GDEM5415", 5415, true, 5415},
        {"*110003+00000000GDEM5415", "GDEM5415", 5415, true, 5415},
        {"110004+0A0B0C10", "A0B0C10", 10, true, 10},
        {"110005+00000000", "", 0, true, 0},
        {"110006+0000ABCD", "ABCD", 0, true, 0},
        {"110007+99999999", "99999999", 99999999, true, 99999999},
        // Beyond the range of the number: held at its largest value, not wrapped; an id only up to 32 bits.
        {"*110008+9999999999999999", "9999999999999999", std::numeric_limits<std::int32_t>::max(), false, 0},
        {"*110009+0000004294967308", "4294967308", std::numeric_limits<std::int32_t>::max(), false, 0},
        {"*110010+0000004294967295", "4294967295", std::numeric_limits<std::int32_t>::max(), true, 4294967295u},
    };
    for (const Case& c : cases) {
        const KaGsiDataItem item(c.word);
        EXPECT_EQ(item.MaskData(KaGsiDataItem::kPointNumber), KaGsiDataItem::kPointNumber) << c.word;
        EXPECT_EQ(item.GetPointName(), c.name) << c.word;
        EXPECT_EQ(item.GetPointNumber(), c.number) << c.word;
        // Starts at 1 so that the expected 0 shows GetPointId sets the id to 0 when the number
        // does not fit, rather than leaving it as it was.
        std::uint32_t id = 1;
        EXPECT_EQ(item.GetPointId(id), c.fits) << c.word;
        EXPECT_EQ(id, c.id) << c.word;
    }
}

// A value word whose data are not all digits is told by its bit and reads as its leading digits; a later word
// of the same index that is a number takes its place.
TEST(KaGsiDataItem, TellsValueWordsThatAreNoNumber)
{
    const KaGsiDataItem item("110001+00000001 81..00+000ab000 82..00+00002000 21.322+1234x678 83..00+");
    // Three words fail in three ways: letters after zeros, a letter between digits, and no data at
    // all. Their bits come back joined, while the good northing stays out of the set.
    EXPECT_EQ(item.NotANumber(), KaGsiDataItem::kEasting | KaGsiDataItem::kHeight | KaGsiDataItem::kHorizontal);
    EXPECT_EQ(item.WordNotANumber(KaGsiDataItem::kEasting), "81..00+000ab000");
    EXPECT_EQ(item.WordNotANumber(KaGsiDataItem::kHeight), "83..00+");
    EXPECT_EQ(item.WordNotANumber(KaGsiDataItem::kNorthing), "");
    // The digits before the first letter are 000, so the easting reads as 0, just like a real
    // zero. Only NotANumber tells the two apart, so a caller must ask it before using the value.
    EXPECT_EQ(item.GetData(KaGsiDataItem::kEasting, KaUnitMeter), 0.0);
    EXPECT_EQ(item.GetData(KaGsiDataItem::kNorthing, KaUnitMeter), 2.0);
    const KaGsiDataItem mended("81..00+000ab000 81..00+00001000");
    EXPECT_EQ(mended.NotANumber(), 0);
    EXPECT_EQ(mended.GetData(KaGsiDataItem::kEasting, KaUnitMeter), 1.0);
}

TEST(KaGsiDataItem, ReadsMessagesAndPassesOverOtherWords)
{
    const KaGsiDataItem message("@W427");
    EXPECT_TRUE(message.IsErrorMessage());
    EXPECT_EQ(message.GetMessageCode(), 427);
    // Every bit except the message bit is masked, so a message line carries no point number and no
    // value.
    EXPECT_EQ(message.MaskData(~KaGsiDataItem::kMessage), 0);

    // These words are well formed but are not kept by the item, so they leave no bit set. A line
    // of such words alone counts as having no data.
    const KaGsiDataItem ignored("?ABC 41....+0000CODE 87..10+00001500 12....+00640054");
    EXPECT_FALSE(ignored.IsAnyDataSet());

    // A word met again overwrites the earlier one; the flags add up.
    KaGsiDataItem item("81..00+00001000 81..00+00002000");
    // Interpreting a second line does not clear the item: the easting of the first stays and the
    // northing joins it. Use a new item for a new line when the data must not mix.
    item.InterpretGSIMessage("82..00+00003000");
    EXPECT_EQ(item.MaskData(0xFFFF), KaGsiDataItem::kEasting | KaGsiDataItem::kNorthing);
    EXPECT_DOUBLE_EQ(item.GetData(KaGsiDataItem::kEasting, KaUnitMeter), 2);
    item.AddBmData(KaGsiDataItem::kMessage);
    EXPECT_TRUE(item.IsErrorMessage());
    // The bits decide what GetData gives. With all of them cleared, the easting that read as 2 a
    // moment ago reads as 0.
    item.SetBMData(0);
    EXPECT_EQ(item.GetData(KaGsiDataItem::kEasting, KaUnitMeter), 0);
}

// The point import leaves out angles and distances, so the polar words of the downloads are
// checked on the item itself. The indices pick lines of the two arrays: index 1 has polar words
// and coordinates, index 2 polar words only.
TEST(KaGsiDataItem, ReadsThePolarWordsOfTheDownloads)
{
    const KaGsiDataItem gsi8(kGsi8Download[1].c_str());
    EXPECT_NEAR(gsi8.GetData(KaGsiDataItem::kHorizontal, KaAngleGon), 123.45678, 1e-9);
    EXPECT_NEAR(gsi8.GetData(KaGsiDataItem::kVertical, KaAngleGon), 90, 1e-9);
    EXPECT_NEAR(gsi8.GetData(KaGsiDataItem::kSlopeDistance, KaUnitMeter), 12.345, 1e-12);
    const KaGsiDataItem degrees(kGsi8Download[2].c_str());
    EXPECT_NEAR(degrees.GetData(KaGsiDataItem::kHorizontal, KaAngleDegree), 270, 1e-9);
    EXPECT_NEAR(degrees.GetData(KaGsiDataItem::kVertical, KaAngleRadian), 90 * kDegree, 1e-12);
    EXPECT_NEAR(degrees.GetData(KaGsiDataItem::kSlopeDistance, KaUnitMeter), 4.5, 1e-12);

    // Three units meet in this line: 12345120 in unit 4 is 123 degrees 45 minutes 12 seconds,
    // 10000000 in unit 2 is 100 gon, and 123456 in unit 6 is 12.3456 m.
    const KaGsiDataItem gsi16(kGsi16Download[1].c_str());
    EXPECT_NEAR(gsi16.GetData(KaGsiDataItem::kHorizontal, KaAngleDegree), 123 + 45 / 60.0 + 12.0 / 3600, 1e-9);
    EXPECT_NEAR(gsi16.GetData(KaGsiDataItem::kVertical, KaAngleRadian), 100 * kGon, 1e-12);
    EXPECT_NEAR(gsi16.GetData(KaGsiDataItem::kSlopeDistance, KaUnitMeter), 12.3456, 1e-12);
    const KaGsiDataItem polar16(kGsi16Download[2].c_str());
    EXPECT_EQ(polar16.GetPointNumber(), 103);
    EXPECT_NEAR(polar16.GetData(KaGsiDataItem::kHorizontal, KaAngleGon), 123.45678, 1e-9);
    EXPECT_NEAR(polar16.GetData(KaGsiDataItem::kVertical, KaAngleGon), 98.76543, 1e-9);
    EXPECT_NEAR(polar16.GetData(KaGsiDataItem::kSlopeDistance, KaUnitMeter), 12.345, 1e-12);
}

// GoogleTest makes a new fixture object for each test, so each test has a ScopedTempFolder of its
// own.
class KaPointListGsi : public testing::Test {
protected:
    ScopedTempFolder folder;
};

TEST_F(KaPointListGsi, ReadsGsi8AndGsi16DownloadsWithEitherLineEnd)
{
    struct Case {
        const char* name;
        const std::vector<std::string>* lines;
        const std::vector<ExpectedPoint>* points;
    };
    const Case downloads[] = {{"gsi8", &kGsi8Download, &kGsi8Points}, {"gsi16", &kGsi16Download, &kGsi16Points}};
    for (const Case& download : downloads) {
        // Each download is read with both line ends and must give the same points. The length of
        // the line end, 1 or 2, names the case in the trace.
        for (const std::string lineEnd : {"\n", "\r\n"}) {
            SCOPED_TRACE(testing::Message() << download.name << (lineEnd.size() == 2 ? " CRLF" : " LF"));
            Store(folder.Path("Aufnahme.GSI"), Join(*download.lines, lineEnd));
            // A new list for each round, since ReadGsiFile appends to what the list holds.
            KaPointList list;
            EXPECT_EQ(list.ReadGsiFile(folder.WidePath("Aufnahme.GSI"), true, KaUnitMeter),
                      static_cast<int>(download.points->size()));
            ExpectPoints(list, *download.points);
        }
    }
}

TEST_F(KaPointListGsi, GivesCoordinatesInTheUnitAskedForAndControlFlagsOnlyWhenAsked)
{
    Store(folder.Path("a.gsi"), Join(kGsi8Download, "\n"));
    KaPointList list;
    // With false as the second argument the flags of the points stay 0, whatever coordinates the
    // lines hold. The return value is still the number of points.
    EXPECT_EQ(list.ReadGsiFile(folder.WidePath("a.gsi"), false, KaUnitMillimeter), 3);
    std::vector<ExpectedPoint> expected = kGsi8Points;
    for (ExpectedPoint& point : expected)
        point.controlFlags = 0;
    ExpectPoints(list, expected, 1000);
}

TEST_F(KaPointListGsi, ReadsALongLineWholeAndAppendsToTheList)
{
    std::string line = "110001+00000L01 81..00+00001000 ";
    // Words of 16 characters, blank included, fill the line from 32 to 2912 characters. They carry
    // no data for a point; their task is to push the northing and the height far back in the line.
    while (line.size() < 2900)
        line += "41....+0000CODE ";
    line += "82..00+00002000 83..00+00003000 ";
    line.resize(3000, ' ');
    // Makes sure that the height really lies beyond the first 2048 characters, so that a reader
    // which cut the line there would lose it and fail the checks below.
    ASSERT_GT(line.find("83..00"), 2048u);
    Store(folder.Path("long.gsi"), line + "\r\n" + kGsi8Download[0] + "\r\n");

    KaPointList list;
    // This point has the id 1, the same as L01 will get from its digits. The import must append
    // L01 as a point of its own rather than replace or merge this one.
    list.Add(KaPoint(1, 1, 1, 1, 0));
    Log log;
    Recorder<KaPoint> recorder(log);
    // The recorder joins after the first Add, so the log holds only the points of the import, in
    // file order.
    list.AddObserver(&recorder);
    EXPECT_EQ(list.ReadGsiFile(folder.WidePath("long.gsi"), true, KaUnitMeter), 2);
    EXPECT_EQ(log, (Log{"added L01", "added A12"}));
    ASSERT_EQ(list.Count(), 3);
    const KaPoint* read = list.Get(1);
    EXPECT_EQ(read->GetId(), 1u);
    EXPECT_EQ(read->GetName(), L"L01");
    EXPECT_EQ(read->x, 1);
    EXPECT_EQ(read->y, 2);
    EXPECT_EQ(read->z, 3);
    EXPECT_EQ(read->GetControlFlags(), 7);
    EXPECT_EQ(list.Last()->GetName(), L"A12");
    // The recorder is declared after the list and is destroyed before it, so it must be taken off
    // the list while it still exists.
    list.RemoveObserver(&recorder);
}

// The import makes no point of a line whose number no id holds or whose coordinate is no number, and tells it.
TEST_F(KaPointListGsi, ALineWithAnIdThatDoesNotFitOrACoordinateThatIsNoNumberGivesNoPoint)
{
    // Four lines: A12, an id of 18446744073 that would wrap to 1266874889 in 32 bits, a northing
    // with a letter in it, and 104. The two in the middle give no point, and reading goes on after
    // them.
    Store(folder.Path("a.gsi"), kGsi8Download[0] + "\n*110002+0000018446744073 81..00+0000000000001000\n"
                                + "110003+00000003 81..00+00000000 82..00+0000x000\n" + kGsi8Download[4] + "\n");
    KaPointList list;
    std::vector<KaPointLineProblem> problems;
    EXPECT_EQ(list.ReadGsiFile(folder.WidePath("a.gsi"), true, KaUnitMeter, problems), 2);
    EXPECT_EQ(list.First()->GetId(), 12u);
    EXPECT_EQ(list.Last()->GetId(), 104u);
    ASSERT_EQ(problems.size(), 2u);
    // Lines are counted from 1, and lines that gave a point count too. For an id the text is the
    // number without leading zeros; for a coordinate it is the whole word.
    EXPECT_EQ(problems[0].line, 2u);
    EXPECT_EQ(problems[0].reason, KaPointLineProblem::IdDoesNotFit);
    EXPECT_EQ(problems[0].text, "18446744073");
    EXPECT_EQ(problems[1].line, 3u);
    EXPECT_EQ(problems[1].reason, KaPointLineProblem::GsiWordNotANumber);
    EXPECT_EQ(problems[1].text, "82..00+0000x000");

    KaPointList silent;
    EXPECT_EQ(silent.ReadGsiFile(folder.WidePath("a.gsi"), true, KaUnitMeter), 2) << "told or not, no point";
}

TEST_F(KaPointListGsi, AMissingFileOrNoFileGivesNothing)
{
    KaPointList list;
    EXPECT_EQ(list.ReadGsiFile(folder.WidePath("missing.gsi"), true, KaUnitMeter), 0);
    // The cast picks the overload that takes an open file.
    EXPECT_EQ(list.ReadGsiFile(static_cast<std::FILE*>(nullptr), true, KaUnitMeter), 0);
    // A polar line, a message and an empty line: a file that can be read but holds no coordinates
    // gives 0 as well and leaves the list empty.
    Store(folder.Path("polar.gsi"), kGsi8Download[2] + "\n" + kGsi8Download[3] + "\n\n");
    EXPECT_EQ(list.ReadGsiFile(folder.WidePath("polar.gsi"), true, KaUnitMeter), 0);
    EXPECT_TRUE(list.IsEmpty());
}

} // namespace
