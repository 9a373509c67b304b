/*
 * Loads one driver module on top of a temporary registry and checks it from outside: the texts it
 * returns for commands, the device record it reports and the measurements it makes of replies. The
 * driver writes its settings when it is unloaded and reads them when it is loaded, so a test that
 * changes a stored value has to unload, save and load in that order. The registry is the state
 * that driver and tests share; the tests reach it on their own to look at or replace what the
 * driver wrote.
 */
#include "drivers/common/CRegistry.h"
#include "platform/Registry.h"
#include "tests/support/DriverTestValues.h"
#include "tests/support/LoadedDriver.h"
#include "tests/support/TempRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

// Narrow form for kaplat::Registry::ReadKey, wide form below for CRegistry. Both must name the
// same key, or a test would inspect another key than the one it changes.
const char* const kKeyPath = "Software\\Dravenko\\KaVemoV9\\Drivers\\Topcon1";
constexpr const wchar_t* kKey = L"Software\\Dravenko\\KaVemoV9\\Drivers\\Topcon1";

// The default blocks as sent: ACK (0x06) and ETX (0x03) are raw bytes.
const std::string kAck = std::string("\x06") + "006\x03\r\n";
// One command yields two blocks, each closed by its own ETX, CR and LF, and the driver has to
// return them as a single text.
const std::string kRec = "Z10091\x03\r\n    C067\x03\r\n";
const std::string kAll = "Z34093\x03\r\n    C067\x03\r\n";

class TopconModule : public ::testing::Test {
protected:
    // Stores a device record that is zero except for its terminator. Call it while the driver is
    // unloaded: the unload writes DEVICEINFO too and would replace this record. A failed ASSERT in
    // here leaves just this helper, not the test that called it.
    void StoreDevice(char terminator)
    {
        DeviceInfo stored{};
        stored.terminator = terminator;
        ASSERT_TRUE(registry.SaveKey(kKey, L"DEVICEINFO", reinterpret_cast<const uint8_t*>(&stored), sizeof stored));
    }

    // Members are built in this order and destroyed in reverse, so the temporary registry is in
    // place before the driver loads and outlives it.
    kasotest::TempRegistry reg;
    kasotest::LoadedDriver driver{DRV_TOPCON};
    CRegistry registry;
};

// An empty text and no text are different answers: "" comes from a command whose text is empty,
// nullopt from one that yields no text at all. The capabilities follow from the texts: ACK,
// GETMEASREC and GETMEASALL are filled and give their bits, the empty GETMEASDIST gives none.
TEST_F(TopconModule, SendsItsDefaultBlocksAndDerivesItsCapabilities)
{
    int32_t on = 1, off = 0;
    double target[2] = {100, 100};
    EXPECT_EQ(driver.Command(vemo::kInitialise), "");
    EXPECT_EQ(driver.Command(vemo::kLaser, &on), "");
    EXPECT_EQ(driver.Command(vemo::kLaser, &off), "");
    EXPECT_EQ(driver.Command(vemo::kAcknowledge), kAck);
    EXPECT_EQ(driver.Command(vemo::kMeasureAngles), kRec);
    EXPECT_EQ(driver.Command(vemo::kMeasureDistance), "");
    EXPECT_EQ(driver.Command(vemo::kMeasureAll), kAll);
    for (uint32_t type : {2u, 3u})
        EXPECT_EQ(driver.Command(type, target), std::nullopt) << type;
    for (uint32_t type : {8u, 9u, 10u, 11u, 10000u})
        EXPECT_EQ(driver.Command(type, &on), std::nullopt) << type;

    const std::string banner = driver.Command(vemo::kVersionBanner).value_or("");
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test. The rest of the banner is left open, except that it is not empty and ends in a full
    // stop.
    EXPECT_EQ(banner.rfind("DrvVemoTopcon Version 1.0.1 ", 0), 0u) << banner;
    EXPECT_GT(banner.size(), std::string("DrvVemoTopcon Version 1.0.1 ").size());
    EXPECT_EQ(banner.back(), '.');

    const DeviceInfo info = driver.Info();
    EXPECT_EQ(info.capabilities, vemo::kCapAcknowledge | vemo::kCapMeasureAngles | vemo::kCapMeasureAll);
    EXPECT_EQ(info.terminator, '\r');
}

TEST_F(TopconModule, ControlBytesRoundTripThroughTheRegistry)
{
    ASSERT_TRUE(driver.Unload());
    const auto key = kaplat::Registry::ReadKey(kKeyPath);
    ASSERT_TRUE(key);
    std::vector<std::string> names;
    for (const auto& value : key->values)
        names.push_back(value.name);
    // Comparing whole vectors also pins the order of the values and rules out additional ones.
    EXPECT_EQ(names, (std::vector<std::string>{"TERMINATOR", "ACK", "LASERON", "LASEROFF", "INIT", "SETPOS",
                                               "SETPOSREL", "GETMEASREC", "GETMEASDIST", "GETMEASALL",
                                               "DEVICEINFO"}));
    std::wstring ack, terminator;
    ASSERT_TRUE(registry.LoadKey(kKey, L"ACK", ack));
    // CR and LF are stored as two-character escapes, 0x06 and 0x03 as raw characters. The literal
    // is split after \x06 because a hex escape swallows the hex digits that follow it, here 006.
    EXPECT_EQ(ack, std::wstring(L"\x06") + L"006\x03\\r\\n");
    ASSERT_TRUE(registry.LoadKey(kKey, L"TERMINATOR", terminator));
    EXPECT_EQ(terminator, L"\\r");

    // Read back from the file by a new load, and saved again unchanged.
    const std::string file = reg.FileText();
    driver.Load();
    EXPECT_EQ(driver.Command(vemo::kAcknowledge), kAck);
    EXPECT_EQ(driver.Command(vemo::kMeasureAngles), kRec);
    EXPECT_EQ(driver.Command(vemo::kMeasureAll), kAll);
    ASSERT_TRUE(driver.Unload());
    EXPECT_EQ(reg.FileText(), file);
}

// Both sources are set to different characters to see which wins. The first unload has stored
// TERMINATOR as an escaped CR, so CR beats the LF of the device record.
TEST_F(TopconModule, TerminatorTextOverridesTheStoredTerminatorUnlessEmpty)
{
    ASSERT_TRUE(driver.Unload());
    StoreDevice('\n');
    driver.Load();
    EXPECT_EQ(driver.Info().terminator, '\r');

    ASSERT_TRUE(driver.Unload());
    // With an empty text the record's LF comes through. Text and record are both written after the
    // unload, which saves its own values for them.
    ASSERT_TRUE(registry.SaveKey(kKey, L"TERMINATOR", L""));
    StoreDevice('\n');
    driver.Load();
    EXPECT_EQ(driver.Info().terminator, '\n');

    ASSERT_TRUE(driver.Unload());
    // The text decodes to two characters, 0x03 and CR; the first one becomes the terminator.
    ASSERT_TRUE(registry.SaveKey(kKey, L"TERMINATOR", L"\x03\\r"));
    driver.Load();
    EXPECT_EQ(driver.Info().terminator, '\x03');
}

// LASEROFF stays empty here, so LASERON alone is enough for the laser capability. Filling
// GETMEASDIST completes the set of measurement capabilities.
TEST_F(TopconModule, PositioningTextsGiveTheirCapabilityButAreNotSent)
{
    ASSERT_TRUE(driver.Unload());
    ASSERT_TRUE(registry.SaveKey(kKey, L"SETPOS", L"POS\\r"));
    ASSERT_TRUE(registry.SaveKey(kKey, L"SETPOSREL", L"REL\\r"));
    ASSERT_TRUE(registry.SaveKey(kKey, L"LASERON", L"L1\\r"));
    ASSERT_TRUE(registry.SaveKey(kKey, L"GETMEASDIST", L"D\\r"));
    driver.Load();
    EXPECT_EQ(driver.Info().capabilities, vemo::kCapAcknowledge | vemo::kCapPositioning | vemo::kCapLaser |
                                              testsupport::kCapAllMeasurements);
    double target[2] = {100, 100};
    EXPECT_EQ(driver.Command(vemo::kPositionAbsolute, target), std::nullopt);
    EXPECT_EQ(driver.Command(vemo::kMoveRelative, target), std::nullopt);
    EXPECT_EQ(driver.Command(vemo::kMeasureDistance), "D\r");
}

TEST_F(TopconModule, ConvertCountsTheOffsetOnFromTheFramesStart)
{
    std::string frame = "?000012345m0900000+0450000d";
    // The 27 characters so far are padded with 21 zeros, which puts ETX at position 48, CR at 49
    // and LF at 50. With the three characters of "abc" in front, the offset ends at 3 + 50 = 53.
    frame += std::string(48 - frame.size(), '0') + "\x03\r\n";
    MeasurementRecord record;
    int32_t offset = 0;
    EXPECT_EQ(driver.Convert(("abc" + frame).c_str(), record, &offset), 1);
    EXPECT_EQ(record.flags, 0x0Eu);
    EXPECT_DOUBLE_EQ(double(record.slopeDistance), 12.345);
    EXPECT_EQ(offset, 53);

    // A frame cut before its ETX gives no record, and the offset goes back to 0 instead of staying
    // at 2. The record still holds the previous values, so flags of 0 show that it was cleared.
    offset = 2;
    EXPECT_EQ(driver.Convert(frame.substr(0, 40).c_str(), record, &offset), 0);
    EXPECT_EQ(record.flags, 0u);
    EXPECT_EQ(offset, 0);

    // This program has no QApplication: the settings dialog does not come up and nothing changes.
    EXPECT_EQ(driver.Configure(), 0);
    EXPECT_EQ(driver.Command(vemo::kMeasureAll), kAll);
}

// What the driver keeps of a frame: its values when a total station can measure them at all; an impossible
// value or one that cannot be read is dropped and named, and the frame keeps its other values.
TEST_F(TopconModule, KeepsOnlyValuesATotalStationCanMeasure)
{
    // A "?" frame: distance field and its unit letter, vertical field, sign, horizontal field, angle unit.
    const auto distanceFrame = [](const std::string& distance, char unit, const std::string& v, const std::string& hz,
                                  char angleUnit) {
        // Columns: distance 1 to 9, its unit 10, vertical angle 11 to 17, sign 18, horizontal
        // angle 19 to 25, angle unit 26. A field of another width would shift the ones after it.
        std::string frame = "?" + distance + unit + v + "+" + hz + angleUnit;
        return frame + std::string(48 - frame.size(), '0') + "\x03\r\n";
    };
    // Kept and refused use the same bits: 0x02 horizontal angle, 0x04 vertical angle, 0x08
    // distance. A full turn itself is allowed: 4000000 in gon is 400.0000 and kept, 4500000 is 450
    // and refused. The text is filled for a field that cannot be read and stays empty for a number
    // out of range; with an unknown angle unit both angles are refused but just the first is
    // named.
    const struct {
        const char* what;
        std::string frame;
        uint32_t kept;    // value flags
        uint32_t refused; // refusedFields
        const char* told; // refusedText
    } cases[] = {
        {"all good", distanceFrame("000012345", 'm', "0900000", "0450000", 'd'), 0x0E, 0, ""},
        {"a distance of 0", distanceFrame("000000000", 'm', "0900000", "0450000", 'd'), 0x06, 0x08, ""},
        {"a negative distance", distanceFrame("-00005000", 'm', "0900000", "0450000", 'd'), 0x06, 0x08, ""},
        {"a distance beyond any total station", distanceFrame("999999999", 'm', "0900000", "0450000", 'd'), 0x06,
         0x08, ""},
        {"a distance that is no number", distanceFrame("00001x345", 'm', "0900000", "0450000", 'd'), 0x06, 0x08,
         "SD 00001x345m"},
        {"V beyond a full turn in degrees", distanceFrame("000012345", 'm', "3700000", "0450000", 'd'), 0x0A, 0x04, ""},
        {"V beyond a full turn in gon", distanceFrame("000012345", 'm', "4500000", "0450000", 'g'), 0x0A, 0x04, ""},
        {"V of a full turn in gon", distanceFrame("000012345", 'm', "4000000", "0450000", 'g'), 0x0E, 0, ""},
        {"Hz beyond a full turn in degrees", distanceFrame("000012345", 'm', "0900000", "3700000", 'd'), 0x0C, 0x02,
         ""},
        {"Hz beyond a full turn in mil", distanceFrame("000012345", 'm', "0900000", "6500000", 'm'), 0x0C, 0x02,
         ""},
        {"an angle unit not known", distanceFrame("000012345", 'm', "0900000", "0450000", 'x'), 0x08, 0x06,
         "V 0900000 x"},
        {"angles only", "<0900000+045000000000d000\x03\r\n", 0x06, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MeasurementRecord record;
        EXPECT_EQ(driver.Convert(c.frame.c_str(), record), c.kept ? vemo::kConverted : 0);
        // A refusal shows up in the flags as well, even when other values were kept and the call
        // reports success.
        EXPECT_EQ(record.flags, c.kept | (c.refused ? uint32_t(vemo::kRefused) : 0u));
        EXPECT_EQ(record.refusedFields, c.refused);
        EXPECT_STREQ(record.refusedText, c.told);
    }
}

} // namespace
