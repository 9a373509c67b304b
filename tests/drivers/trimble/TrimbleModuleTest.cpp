/*
 * Runs two builds of one driver through the same tests, with the expected texts, capabilities and
 * sample replies of each held in a table. The parametrised tests cover commands, the stored
 * settings and conversion; the plain tests after them load the builds by path for value limits and
 * for a file with several points. Settings pass through a temporary registry: written at unload,
 * read at load, so changes made by a test belong between the two.
 */
#include "core/util/KaTextCodec.h"
#include "drivers/common/CRegistry.h"
#include "platform/Registry.h"
#include "tests/support/DriverTestValues.h"
#include "tests/support/LoadedDriver.h"
#include "tests/support/TempRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// What one build is expected to do; the tests receive it as their parameter. The command texts are
// optional so that they compare directly with the result of Command, where an empty text and no
// text differ.
struct Build {
    const char* name;
    const char* path;
    std::string key;
    std::string banner;
    std::optional<std::string> laser; // LASERON and LASEROFF
    std::optional<std::string> rec, dist, all;
    uint32_t capabilities;
    char terminator;
    // Matched by index with the value names found in the registry, so the order counts. The texts
    // are in stored form, with CR and LF as two-character escapes. DEVICEINFO comes last in the
    // registry and has no entry here.
    std::vector<std::wstring> storedTexts; // in save order: ACK, LASERON, LASEROFF, INIT, REC, DIST, ALL
    const char* reply;                     // a reply of this build
    const char* otherReply;                // a reply of the other build
};

// Each build's sample reply is the other one's foreign reply. The Geodimeter build has a default
// text for the distance alone, hence its single capability, and its terminator is the '>' that
// closes its reply.
const Build kBuilds[] = {
    {"M5", DRV_TRIMBLE, "Software\\Dravenko\\KaVemoV9\\Drivers\\Trimble", "DrvVemoTrimble [Trimble-M5] Version 1.0.0 ",
     "?\r\n", "FMW\r", "FMD\r", "FMS\r", vemo::kCapLaser | testsupport::kCapAllMeasurements, '\r',
     {L"", L"?\\r\\n", L"?\\r\\n", L"", L"FMW\\r", L"FMD\\r", L"FMS\\r"},
     "For M5|IP 1001|Hz 100.0000 gon|V1 100.0000 gon|SD 12.345", "7=100.0000\r\n8=100.0000\r\n9=12.345>"},
    {"Geodimeter", DRV_TRIMBLE_GEODIMETER, "Software\\Dravenko\\KaVemoV9\\Drivers\\TrimbleGeodimeter",
     "DrvVemoTrimble [Trimble-Geodimeter] Version 1.0.1 ", "", "", "TG<\r", "", vemo::kCapMeasureDistance, '>',
     {L"", L"", L"", L"", L"", L"TG<\\r", L""}, "7=100.0000\r\n8=100.0000\r\n9=12.345>",
     "For M5|IP 1001|Hz 100.0000 gon|V1 100.0000 gon|SD 12.345"},
};

// googletest finds this through the namespace of Build and prints the name in failure messages
// instead of the bytes of the struct.
void PrintTo(const Build& build, std::ostream* out)
{
    *out << build.name;
}

// One fresh registry and one freshly loaded driver for each test and build. The registry member
// must stay above the driver, so that it exists before the load and is destroyed after the driver.
class TrimbleModule : public ::testing::TestWithParam<Build> {
protected:
    // The wide form of the key for CRegistry, while ReadKey takes the narrow one. It returns a
    // temporary, so the c_str() of the result is valid just within the call it is passed to.
    std::wstring Key() const { return string2wstring(GetParam().key); }

    kasotest::TempRegistry reg;
    kasotest::LoadedDriver driver{GetParam().path};
    CRegistry registry;
};

// The defaults are the same for laser on and off, so this test cannot tell the two apart; the test
// of stored values uses different texts for that.
TEST_P(TrimbleModule, SendsItsDefaultTextsAndDerivesItsCapabilities)
{
    const Build& build = GetParam();
    int32_t on = 1, off = 0;
    double target[2] = {100, 100};
    EXPECT_EQ(driver.Command(vemo::kInitialise), "");
    EXPECT_EQ(driver.Command(vemo::kLaser, &on), build.laser);
    EXPECT_EQ(driver.Command(vemo::kLaser, &off), build.laser);
    EXPECT_EQ(driver.Command(vemo::kAcknowledge), "");
    EXPECT_EQ(driver.Command(vemo::kMeasureAngles), build.rec);
    EXPECT_EQ(driver.Command(vemo::kMeasureDistance), build.dist);
    EXPECT_EQ(driver.Command(vemo::kMeasureAll), build.all);
    // These commands yield no text at all, unlike the ones above, which return "" when their text
    // is empty.
    for (uint32_t type : {2u, 3u})
        EXPECT_EQ(driver.Command(type, target), std::nullopt) << type;
    for (uint32_t type : {8u, 9u, 10u, 11u, 10000u})
        EXPECT_EQ(driver.Command(type, &on), std::nullopt) << type;

    const std::string banner = driver.Command(vemo::kVersionBanner).value_or("");
    EXPECT_EQ(banner.rfind(build.banner, 0), 0u) << banner;
    EXPECT_GT(banner.size(), build.banner.size());
    EXPECT_EQ(banner.back(), '.');

    const DeviceInfo info = driver.Info();
    EXPECT_EQ(info.capabilities, build.capabilities);
    EXPECT_EQ(info.terminator, build.terminator);
    EXPECT_EQ(double(info.parallelOffset), 0);
    EXPECT_EQ(double(info.angleError), 0);
}

TEST_P(TrimbleModule, SavesEveryValueAtUnloadAndReadsThemAtLoad)
{
    const Build& build = GetParam();
    // Loading alone writes nothing: the key does not exist until the first unload.
    EXPECT_FALSE(kaplat::Registry::ReadKey(build.key));
    ASSERT_TRUE(driver.Unload());

    const auto key = kaplat::Registry::ReadKey(build.key);
    ASSERT_TRUE(key);
    std::vector<std::string> names;
    for (const auto& value : key->values)
        names.push_back(value.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ACK", "LASERON", "LASEROFF", "INIT", "GETMEASREC", "GETMEASDIST",
                                               "GETMEASALL", "DEVICEINFO"}));
    // The bound is the number of expected texts, which leaves out DEVICEINFO at the end of the
    // names.
    for (std::size_t i = 0; i < build.storedTexts.size(); ++i) {
        // Preset to a text that is never stored, so an empty value counts as read only if LoadKey
        // really overwrote it.
        std::wstring text = L"unread";
        EXPECT_TRUE(registry.LoadKey(Key().c_str(), string2wstring(names[i]).c_str(), text));
        EXPECT_EQ(text, build.storedTexts[i]) << names[i];
    }

    // Texts and device record changed outside: ACK and laser are now configured, ALL no longer.
    ASSERT_TRUE(registry.SaveKey(Key().c_str(), L"ACK", L"ACK\\r"));
    ASSERT_TRUE(registry.SaveKey(Key().c_str(), L"LASERON", L"L1\\r"));
    ASSERT_TRUE(registry.SaveKey(Key().c_str(), L"LASEROFF", L"L0\\r"));
    ASSERT_TRUE(registry.SaveKey(Key().c_str(), L"GETMEASALL", L""));
    DeviceInfo stored{};
    // No text stands for remote control, so this bit can reach the loaded driver from the stored
    // record alone. The bits of the other texts are left out here and have to be derived at load.
    stored.capabilities = vemo::kCapRemoteControl;
    stored.absDistanceError = 3;
    stored.terminator = '\n';
    ASSERT_TRUE(registry.SaveKey(Key().c_str(), L"DEVICEINFO", reinterpret_cast<const uint8_t*>(&stored), sizeof stored));
    driver.Load();

    int32_t on = 1, off = 0;
    EXPECT_EQ(driver.Command(vemo::kAcknowledge), "ACK\r");
    EXPECT_EQ(driver.Command(vemo::kLaser, &on), "L1\r");
    EXPECT_EQ(driver.Command(vemo::kLaser, &off), "L0\r");
    EXPECT_EQ(driver.Command(vemo::kMeasureAll), "");
    const DeviceInfo info = driver.Info();
    // Bits from the record and bits from the texts are joined, and the emptied GETMEASALL takes
    // its bit away. For the M5 build this removes a capability it had; the Geodimeter build never
    // had it, so the mask changes nothing there.
    EXPECT_EQ(info.capabilities,
              (build.capabilities | vemo::kCapRemoteControl | vemo::kCapAcknowledge | vemo::kCapLaser) &
                  ~uint32_t(vemo::kCapMeasureAll));
    // There is no TERMINATOR text in these builds, so the record's character is taken as it is.
    EXPECT_EQ(info.terminator, '\n');
    // The record stores 3 and the loaded driver reports 0.003: the value is divided by a thousand
    // on the way in.
    EXPECT_DOUBLE_EQ(double(info.absDistanceError), 0.003);
}

TEST_P(TrimbleModule, ConvertsTheRepliesOfItsBuildAndLeavesTheOffset)
{
    const Build& build = GetParam();
    MeasurementRecord record;
    // The M5 build reads the whole text, the Geodimeter build from the offset on; neither moves it when the
    // text holds one reply.
    const std::string text = std::string("xyz") + build.reply;
    // Set to the length of "xyz", so it points at the first character of the reply.
    int32_t offset = 3;
    EXPECT_EQ(driver.Convert(text.c_str(), record, &offset), 1);
    EXPECT_EQ(offset, 3);
    // The mask leaves out bit 0x01, the point number: the M5 reply carries one, the Geodimeter
    // reply does not.
    EXPECT_EQ(record.flags & 0x0Eu, 0x0Eu);
    EXPECT_DOUBLE_EQ(double(record.hz), testsupport::kHzOfReadingZero - M_PI / 2);
    EXPECT_DOUBLE_EQ(double(record.v), M_PI / 2);
    EXPECT_DOUBLE_EQ(double(record.slopeDistance), 12.345);

    // A reply in the other build's format is no measurement, and it is not reported as a refusal
    // either: flags is 0 without kRefused. The record is used again on purpose, so values left
    // from the call above would show.
    EXPECT_EQ(driver.Convert(build.otherReply, record), 0);
    EXPECT_EQ(record.flags, 0u);
    EXPECT_EQ(driver.Convert("", record), 0);
    EXPECT_EQ(record.flags, 0u);

    // This program has no QApplication: the settings dialog does not come up and nothing changes.
    EXPECT_EQ(driver.Configure(), 0);
    EXPECT_EQ(driver.Command(vemo::kMeasureDistance), build.dist);
}

// What each build keeps of a reply: its values when they can be measured at all; an impossible value or one
// that cannot be read is dropped and named, the others are kept, and a reply left without a measured value
// gives no measurement.
TEST(TrimbleModules, KeepOnlyValuesATotalStationCanMeasure)
{
    const kasotest::TempRegistry reg;
    // Bits: 0x01 point number, 0x02 horizontal angle, 0x04 vertical angle, 0x08 distance, 0xC0 the
    // two heights. A point number does not count as measured: "IP 7" with a vertical angle of
    // 400.001 gon keeps nothing, with 400 gon it keeps 0x05. Heights alone do count. For M5 angles
    // gon is the accepted unit; DMS, mil, rad or no unit make them unreadable, while a distance
    // may be in feet, in metres or without a unit.
    const struct {
        const char* what;
        const char* path;
        std::string reply;
        uint32_t kept;    // value flags
        uint32_t refused; // refusedFields
        // Filled for a value that cannot be read, empty for a number out of range. Just the first
        // unreadable value is named, with runs of blanks reduced to one: the padded data line
        // gives "Hz 123.4520 DMS".
        const char* told; // refusedText
    } cases[] = {
        {"M5 all good", DRV_TRIMBLE, "For M5|IP 7|Hz 100 gon|V1 100 gon|SD 12.345", 0x0F, 0, ""},
        {"M5 a distance of -5 m", DRV_TRIMBLE, "For M5|IP 7|Hz 100 gon|V1 100 gon|SD -5", 0x07, 0x08, ""},
        {"M5 a distance of 0", DRV_TRIMBLE, "For M5|IP 7|Hz 100 gon|V1 100 gon|SD 0.000 m", 0x07, 0x08, ""},
        {"M5 a distance of 1e300 m", DRV_TRIMBLE, "For M5|IP 7|Hz 100 gon|V1 100 gon|SD 1e300", 0x07, 0x08, ""},
        {"M5 V of 1e300 rad", DRV_TRIMBLE, "For M5|IP 7|Hz 100 gon|V1 1e300|SD 12.345", 0x0B, 0x04, "V1 1e300"},
        {"M5 V beyond a full turn", DRV_TRIMBLE, "For M5|IP 7|V1 400.001 gon", 0, 0x04, ""},
        {"M5 V of a full turn", DRV_TRIMBLE, "For M5|IP 7|V1 400 gon", 0x05, 0, ""},
        {"M5 a negative V and a distance of 0", DRV_TRIMBLE, "For M5|IP 7|V1 -1 gon|SD 0", 0, 0x0C, ""},
        {"M5 heights alone", DRV_TRIMBLE, "For M5|ih 1.6|th 1.3", 0xC0, 0, ""},
        {"M5 Hz of 1e300 gon", DRV_TRIMBLE, "For M5|IP 7|Hz 1e300 gon|V1 100 gon|SD 12.345", 0x0D, 0x02, ""},
        {"M5 Hz of a full turn", DRV_TRIMBLE, "For M5|IP 7|Hz 400 gon|SD 12.345", 0x0B, 0, ""},
        {"M5 Hz beyond a full turn", DRV_TRIMBLE, "For M5|IP 7|Hz 400.001 gon|SD 12.345", 0x09, 0x02, ""},
        {"M5 in DMS", DRV_TRIMBLE, "For M5|IP 7|Hz 123.4520 DMS|V1 90.0000 DMS|SD 12.345", 0x09, 0x06,
         "Hz 123.4520 DMS"},
        {"M5 in mil, nothing measured left", DRV_TRIMBLE, "For M5|IP 7|Hz 1600.000 mil", 0, 0x02, "Hz 1600.000 mil"},
        {"M5 in an unknown unit", DRV_TRIMBLE, "For M5|IP 7|Hz 1.5 rad|V1 1.5 rad", 0, 0x06, "Hz 1.5 rad"},
        {"M5 data line in feet and DMS", DRV_TRIMBLE,
         "For M5|Adr 00176|TI  DDKS S402 4201          |SD        40.503 ft  |Hz      123.4520 DMS |V1       "
         "90.0000 DMS | ", 0x08, 0x06, "Hz 123.4520 DMS"},
        {"M5 data line in gon and metres", DRV_TRIMBLE,
         "For M5|Adr 00177|TI  DDKS S402 4202          |SD        12.345 m   |Hz      123.4567 gon |V1       "
         "98.7654 gon | ", 0x0E, 0, ""},
        {"Geodimeter all good", DRV_TRIMBLE_GEODIMETER, "7=100\r\n8=100\r\n9=12.345>", 0x0E, 0, ""},
        {"Geodimeter the id last", DRV_TRIMBLE_GEODIMETER, "7=100\r\n8=100\r\n9=12.345\r\n5=17>", 0x0F, 0, ""},
        {"Geodimeter a distance of -5 m", DRV_TRIMBLE_GEODIMETER, "7=100\r\n8=100\r\n9=-5>", 0x06, 0x08, ""},
        {"Geodimeter a distance beyond reach", DRV_TRIMBLE_GEODIMETER, "7=100\r\n9=25000>", 0x02, 0x08, ""},
        {"Geodimeter V of 1e300 gon", DRV_TRIMBLE_GEODIMETER, "7=100\r\n8=1e300\r\n9=5>", 0x0A, 0x04, ""},
        {"Geodimeter Hz of 1e300 gon", DRV_TRIMBLE_GEODIMETER, "5=17\r\n7=1e300\r\n8=100\r\n9=5>", 0x0D, 0x02, ""},
        {"Geodimeter Hz alone of 1e300 gon", DRV_TRIMBLE_GEODIMETER, "7=1e300>", 0, 0x02, ""},
        {"Geodimeter Hz that is no number", DRV_TRIMBLE_GEODIMETER, "7=1e300e\r\n8=100>", 0x04, 0x02, "7=1e300e"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Loaded anew for each case, so no case depends on the one before; the registry above
        // outlives all of these loads.
        const kasotest::LoadedDriver driver(c.path);
        MeasurementRecord record;
        EXPECT_EQ(driver.Convert(c.reply.c_str(), record), c.kept != 0 ? vemo::kConverted : 0);
        EXPECT_EQ(record.flags, c.kept | (c.refused ? uint32_t(vemo::kRefused) : 0u));
        EXPECT_EQ(record.refusedFields, c.refused);
        EXPECT_STREQ(record.refusedText, c.told);
    }
}

// A job file exported from a Geodimeter instrument gives its points one by one through the offset; a point
// with an impossible value keeps its other values and the points after it still come.
TEST(TrimbleModules, GeodimeterJobFileGivesOnePointAtATime)
{
    const kasotest::TempRegistry reg;
    const kasotest::LoadedDriver driver(DRV_TRIMBLE_GEODIMETER);
    // Label 5 opens a point here, 7 and 8 are its angles and 9 its distance. The lines before the
    // first 5 form the head. Point 1 has no distance, point 2 an impossible one of -5, and point 3
    // is complete.
    const std::string job = "50=NORD\r\n2=S1\r\n3=1.6\r\n7=0.0000\r\n9=25.000\r\n5=1\r\n7=10\r\n8=100\r\n"
                            "5=2\r\n7=20\r\n8=100\r\n9=-5\r\n5=3\r\n7=30\r\n8=100\r\n9=7\r\n";
    std::vector<std::pair<int32_t, uint32_t>> read; // result and flags of each call
    std::vector<int32_t> points;
    // Kept outside the loop, because the driver finds the next point through it; starting from 0
    // in each round would read the first point again.
    int32_t offset = 0;
    int32_t result = 0;
    do {
        MeasurementRecord record;
        result = driver.Convert(job.c_str(), record, &offset);
        read.emplace_back(result, record.flags);
        // Tested as a bit, since the result also carries kMoreRecords while points remain.
        if (result & vemo::kConverted)
            points.push_back(record.pointNumber);
    } while (result & vemo::kMoreRecords);
    // Comparing the whole list fixes the number of calls too. Point 1 gives 0x07, point 2 gives
    // 0x07 with kRefused, and point 3 gives 0x0F without kMoreRecords, which ends the loop.
    EXPECT_EQ(read, (std::vector<std::pair<int32_t, uint32_t>>{
                        {vemo::kConverted | vemo::kMoreRecords, 0x07},
                        {vemo::kConverted | vemo::kMoreRecords, 0x07 | vemo::kRefused},
                        {vemo::kConverted, 0x0F}}))
        << "the head's backsight (7=0, 9=25) is no point and goes into none";
    // Point 2 is in the list because a refused distance does not cost it its number or its angles.
    EXPECT_EQ(points, (std::vector<int32_t>{1, 2, 3}));
}

// The lambda turns the build name into the suffix of the test name. googletest requires these
// names to be unique and made of letters, digits and underscores, which limits what Build::name
// may hold.
INSTANTIATE_TEST_SUITE_P(Builds, TrimbleModule, ::testing::ValuesIn(kBuilds),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
