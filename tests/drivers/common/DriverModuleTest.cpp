#include "drivers/common/CRegistry.h"
#include "drivers/common/KaVemoModule.h"
#include "tests/support/CapturedDebugOutput.h"
#include "tests/support/DriverTestValues.h"
#include "tests/support/TempRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>

namespace {

constexpr const wchar_t* kModuleKey = L"Software\\Dravenko\\KaVemoV9\\Drivers\\TestDriver";

class DriverModule : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(driver.Load(TEST_DRIVER)) << driver.Error(); }
    void TearDown() override { driver.Unload(); }

    std::optional<std::string> Command(uint32_t type, void* param = nullptr)
    {
        const char* text = driver.GetControlCmd()(type, param);
        return text ? std::optional<std::string>(text) : std::nullopt;
    }

    DeviceInfo Info()
    {
        DeviceInfo info{};
        EXPECT_EQ(driver.GetDeviceInfo()(&info), 0);
        return info;
    }

    kasotest::TempRegistry reg;
    CRegistry registry;
    KaVemoModule driver;
};

TEST(DriverModuleLoading, CountsAsDriverOnlyWithAllFourEntryPoints)
{
    kasotest::TempRegistry reg;
    KaVemoModule module;
    EXPECT_FALSE(module.Load(INCOMPLETE_DRIVER));
    EXPECT_FALSE(module.IsValid());
    EXPECT_NE(module.Error().find("vemo_configure"), std::string::npos) << module.Error();
    EXPECT_EQ(module.Handle(), nullptr);

    EXPECT_FALSE(module.Load(std::string(TEST_DRIVER) + ".missing"));
    EXPECT_FALSE(module.Error().empty());

    ASSERT_TRUE(module.Load(TEST_DRIVER)) << module.Error();
    EXPECT_TRUE(module.IsValid());
    EXPECT_TRUE(module.Unload());
    EXPECT_FALSE(module.IsValid());
}

TEST_F(DriverModule, SavesSettingsWhenUnloadedAndReadsThemWhenLoadedAgain)
{
    uint32_t values = 0;
    EXPECT_FALSE(registry.HasEntries(kModuleKey, nullptr, &values));
    ASSERT_TRUE(driver.Unload());
    EXPECT_TRUE(registry.HasEntries(kModuleKey, nullptr, &values));
    EXPECT_EQ(values, 8u);

    ASSERT_TRUE(registry.SaveKey(kModuleKey, L"GETMEASREC", L"REG\\r"));
    ASSERT_TRUE(driver.Load(TEST_DRIVER));
    EXPECT_EQ(Command(vemo::kMeasureAngles), "REG\r");

    // A confirmed dialog edit is sent at once but reaches the registry only when the module goes.
    EXPECT_EQ(driver.Configure()(), 0);
    EXPECT_EQ(Command(vemo::kMeasureAngles), "EDIT\r");
    EXPECT_DOUBLE_EQ(double(Info().angleError), 0.001);
    std::wstring stored;
    ASSERT_TRUE(registry.LoadKey(kModuleKey, L"GETMEASREC", stored));
    EXPECT_EQ(stored, L"REG\\r");

    ASSERT_TRUE(driver.Unload());
    ASSERT_TRUE(registry.LoadKey(kModuleKey, L"GETMEASREC", stored));
    EXPECT_EQ(stored, L"EDIT\\r");
    ASSERT_TRUE(driver.Load(TEST_DRIVER));
    EXPECT_EQ(Command(vemo::kMeasureAngles), "EDIT\r");
    EXPECT_DOUBLE_EQ(double(Info().angleError), 0.001);
}

TEST_F(DriverModule, DeliversDeviceValuesInMetresAndGonAndKeepsTheStoredRecord)
{
    ASSERT_TRUE(driver.Unload());
    DeviceInfo stored{};
    stored.reserved[127] = 0x5A;
    stored.capabilities = vemo::kCapRemoteControl | vemo::kCapMeasureAll;
    stored.parallelOffset = 5;
    stored.absDistanceError = 3;
    stored.relDistanceErrorPpm = 2;
    stored.angleError = 1;
    stored.terminator = '\n';
    ASSERT_TRUE(registry.SaveKey(kModuleKey, L"DEVICEINFO", reinterpret_cast<const uint8_t*>(&stored), sizeof stored));
    ASSERT_TRUE(registry.SaveKey(kModuleKey, L"ACK", L"\\"));
    ASSERT_TRUE(driver.Load(TEST_DRIVER));

    for (int call = 0; call < 2; ++call) {
        const DeviceInfo info = Info();
        EXPECT_DOUBLE_EQ(double(info.parallelOffset), 0.005);
        EXPECT_DOUBLE_EQ(double(info.absDistanceError), 0.003);
        EXPECT_DOUBLE_EQ(double(info.relDistanceErrorPpm), 2);
        EXPECT_DOUBLE_EQ(double(info.angleError), 0.001);
        EXPECT_EQ(info.terminator, '\n');
        EXPECT_EQ(info.reserved[127], 0x5A);
        // Stored bits stay; the configured texts add laser, ACK (a lone backslash counts), REC, DIST, ALL.
        EXPECT_EQ(info.capabilities, vemo::kCapRemoteControl | vemo::kCapLaser | vemo::kCapAcknowledge |
                                          testsupport::kCapAllMeasurements);
    }
    EXPECT_EQ(driver.GetDeviceInfo()(nullptr), -1);

    ASSERT_TRUE(driver.Unload());
    DeviceInfo after{};
    ASSERT_TRUE(registry.LoadKey(kModuleKey, L"DEVICEINFO", reinterpret_cast<uint8_t*>(&after), sizeof after));
    EXPECT_EQ(double(after.parallelOffset), 5);
    EXPECT_EQ(double(after.absDistanceError), 3);
    EXPECT_EQ(double(after.relDistanceErrorPpm), 2);
    EXPECT_EQ(double(after.angleError), 1);
    EXPECT_EQ(after.capabilities, stored.capabilities);
}

TEST_F(DriverModule, CommandTextsAreCutToTheBufferAndUnknownOrParameterlessTypesGiveNull)
{
    int32_t on = 1, off = 0;
    double pair[2] = {100.5, 99.25};
    EXPECT_EQ(Command(vemo::kInitialise), "");
    EXPECT_EQ(Command(vemo::kLaser, &on), "?\r\n");
    EXPECT_EQ(Command(vemo::kLaser, &off), "?\r\n");
    EXPECT_EQ(Command(vemo::kPositionAbsolute, pair), "POS 100.5000 99.2500");
    EXPECT_EQ(Command(vemo::kMoveRelative, pair), "MOVE 100.5000 99.2500");
    EXPECT_EQ(Command(vemo::kMeasureAll), "FMS\r");
    EXPECT_EQ(Command(vemo::kVersionBanner)->rfind("DrvVemoTest Version 1.2.3 ", 0), 0u);
    for (uint32_t type : {vemo::kLaser, vemo::kPositionAbsolute, vemo::kMoveRelative})
        EXPECT_EQ(Command(type), std::nullopt) << type;
    for (uint32_t type : {8u, 11u, 10000u})
        EXPECT_EQ(Command(type), std::nullopt) << type;

    ASSERT_TRUE(driver.Unload());
    ASSERT_TRUE(registry.SaveKey(kModuleKey, L"GETMEASREC", std::wstring(300, L'R').c_str()));
    ASSERT_TRUE(driver.Load(TEST_DRIVER));
    EXPECT_EQ(Command(vemo::kMeasureAngles), std::string(255, 'R'));
    EXPECT_EQ(Command(vemo::kMeasureAll), "FMS\r");
}

TEST_F(DriverModule, ConvertStoresTheHorizontalAngleConventionAndWalksRecords)
{
    EXPECT_EQ(vemo::HzFromReading(0), testsupport::kHzOfReadingZero);
    EXPECT_DOUBLE_EQ(vemo::HzFromReading(M_PI / 2), 2 * M_PI);

    MeasurementRecord record;
    std::memset(&record, 0xFF, sizeof record);
    const char* text = "0 100 12.345; 100 50 1;";
    int32_t offset = 0;
    EXPECT_EQ(driver.Convert()(text, &record, -1, &offset), vemo::kConverted | vemo::kMoreRecords);
    EXPECT_EQ(record.flags, 0x0Eu);
    EXPECT_EQ(double(record.hz), testsupport::kHzOfReadingZero);
    EXPECT_DOUBLE_EQ(double(record.v), M_PI / 2);
    EXPECT_DOUBLE_EQ(double(record.slopeDistance), 12.345);
    EXPECT_EQ(record.pointNumber, 0);
    EXPECT_EQ(record.reserved[sizeof record.reserved - 1], 0);
    EXPECT_EQ(offset, 13);
    EXPECT_EQ(driver.Convert()(text, &record, -1, &offset), vemo::kConverted);
    EXPECT_DOUBLE_EQ(double(record.hz), 2 * M_PI);
    EXPECT_EQ(offset, 23);
    EXPECT_EQ(driver.Convert()(text, &record, -1, nullptr), vemo::kConverted | vemo::kMoreRecords);
}

TEST_F(DriverModule, SettingsThatCannotBeSavedAtUnloadAreReported)
{
    testsupport::CapturedDebugOutput output;
    // A folder where the registry file should be: nothing can be stored.
    std::filesystem::remove(reg.File());
    ASSERT_TRUE(std::filesystem::create_directory(reg.File()));
    EXPECT_TRUE(driver.Unload());
    EXPECT_NE(output.Text().find("Driver settings: cannot save them under "
                                 "Software\\Dravenko\\KaVemoV9\\Drivers\\TestDriver\n"),
              std::string::npos)
        << output.Text();

    // With a usable registry the next unload saves and says nothing.
    std::filesystem::remove(reg.File());
    ASSERT_TRUE(driver.Load(TEST_DRIVER));
    output.Clear();
    EXPECT_TRUE(driver.Unload());
    EXPECT_EQ(output.Text(), "");
    uint32_t values = 0;
    EXPECT_TRUE(registry.HasEntries(kModuleKey, nullptr, &values));
    EXPECT_EQ(values, 8u);
}

TEST_F(DriverModule, AFailureInsideTheDriverIsReturnedAndReportedAndTheModuleGoesOn)
{
    testsupport::CapturedDebugOutput output;
    struct Case {
        const char* text;
        const char* reported;
    };
    const Case cases[] = {
        {"throw", "vemo_convert: the reply cannot be converted\n"},
        {"throw int", "vemo_convert: an exception of unknown type\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        output.Clear();
        MeasurementRecord record;
        std::memset(&record, 0xFF, sizeof record);
        int32_t offset = 0;
        const int32_t result = driver.Convert()(c.text, &record, -1, &offset);
        EXPECT_EQ(result, vemo::kConvertFailed);
        EXPECT_EQ(result & (vemo::kConverted | vemo::kMoreRecords), 0) << "no record and none to follow";
        EXPECT_EQ(record.flags, 0u);
        EXPECT_EQ(double(record.hz), 0.0);
        EXPECT_EQ(offset, 0);
        EXPECT_EQ(output.Text(), c.reported);
    }
    output.Clear();
    EXPECT_EQ(Command(4711), std::nullopt);
    EXPECT_EQ(output.Text(), "vemo_get_control_cmd: no text for this command\n");

    // The module still works.
    MeasurementRecord record;
    EXPECT_EQ(driver.Convert()("0 100 12.345;", &record, -1, nullptr), vemo::kConverted);
    EXPECT_EQ(Command(vemo::kMeasureAll), "FMS\r");
}

TEST_F(DriverModule, ConvertRefusesMissingArgumentsAndOffsetsOutsideTheText)
{
    MeasurementRecord record;
    const char* text = "0 100 12.345;";
    EXPECT_EQ(driver.Convert()(nullptr, &record, -1, nullptr), 0);
    EXPECT_EQ(driver.Convert()(text, nullptr, -1, nullptr), 0);
    for (int32_t start : {-1, 14, 1 << 30}) {
        std::memset(&record, 0xFF, sizeof record);
        int32_t offset = start;
        EXPECT_EQ(driver.Convert()(text, &record, -1, &offset), 0) << start;
        EXPECT_EQ(record.flags, 0u);
        EXPECT_EQ(offset, start);
    }
    int32_t atEnd = 13;
    EXPECT_EQ(driver.Convert()(text, &record, -1, &atEnd), 0);
    EXPECT_EQ(driver.Convert()("", &record, -1, nullptr), 0);
    EXPECT_EQ(record.flags, 0u);
}

} // namespace
