#include "drivers/common/CDriverSettings.h"
#include "drivers/common/CRegistry.h"
#include "tests/support/TempRegistry.h"

#include <gtest/gtest.h>

#include <cstring>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace driver_settings_test {
namespace {

constexpr const wchar_t* kKey = L"Software\\Dravenko\\KaVemoV9\\Drivers\\Probe";

DriverSettingsLayout ProbeLayout()
{
    DriverSettingsLayout layout;
    layout.driverKey = "Probe";
    layout.texts = {
        {"TERMINATOR", "\\r"},
        {"ACK", "\x06" "006\x03\\r\\n", vemo::kCapAcknowledge},
        {"LASERON", "", vemo::kCapLaser},
        {"GETMEASALL", "FMS\\r", vemo::kCapMeasureAll},
        {"HORZ", "21\\", 0, false},
    };
    layout.terminatorText = "TERMINATOR";
    layout.defaultDevice.terminator = '>';
    layout.defaultDevice.angleError = 1.5;
    layout.fixedCapabilities = vemo::kCapRemoteControl;
    return layout;
}

class DriverSettings : public ::testing::Test {
protected:
    kasotest::TempRegistry reg;
    CRegistry registry;
};

TEST_F(DriverSettings, FirstUseGivesDefaultsAndDestructionWritesEveryValue)
{
    {
        CDriverSettings settings(ProbeLayout());
        EXPECT_EQ(settings.Decoded("ACK"), "\x06" "006\x03\r\n");
        EXPECT_EQ(settings.Decoded("HORZ"), "21\\");
        EXPECT_EQ(settings.Device().terminator, '\r');
        EXPECT_EQ(double(settings.Device().angleError), 1.5);
        EXPECT_EQ(settings.Capabilities(), vemo::kCapRemoteControl | vemo::kCapAcknowledge | vemo::kCapMeasureAll);
        EXPECT_FALSE(registry.HasEntries(kKey, nullptr, nullptr));
    }
    uint32_t values = 0;
    EXPECT_TRUE(registry.HasEntries(kKey, nullptr, &values));
    EXPECT_EQ(values, 6u);
    std::wstring ack;
    ASSERT_TRUE(registry.LoadKey(kKey, L"ACK", ack));
    EXPECT_EQ(ack, L"\x06" L"006\x03\\r\\n");
    DeviceInfo stored{};
    ASSERT_TRUE(registry.LoadKey(kKey, L"DEVICEINFO", reinterpret_cast<uint8_t*>(&stored), sizeof stored));
    EXPECT_EQ(stored.terminator, '\r');
    EXPECT_EQ(double(stored.angleError), 1.5);
}

TEST_F(DriverSettings, LoadKeepsDefaultsForMissingOrWrongValuesAndDecodesWhatItReads)
{
    ASSERT_TRUE(registry.SaveKey(kKey, L"LASERON", L"\\"));
    ASSERT_TRUE(registry.SaveKey(kKey, L"GETMEASALL", 5u));
    ASSERT_TRUE(registry.SaveKey(kKey, L"TERMINATOR", L""));
    const std::vector<uint8_t> shortRecord(160, 0x11);
    ASSERT_TRUE(registry.SaveKey(kKey, L"DEVICEINFO", shortRecord.data(), 160));
    {
        CDriverSettings settings(ProbeLayout());
        EXPECT_EQ(settings.Text("LASERON"), "\\");
        EXPECT_EQ(settings.Decoded("LASERON"), "");
        EXPECT_TRUE(settings.Capabilities() & vemo::kCapLaser);
        EXPECT_EQ(settings.Decoded("GETMEASALL"), "FMS\r");
        // The 160-byte record is not one; the default terminator text was decoded before loading.
        EXPECT_EQ(settings.Device().terminator, '\r');
        EXPECT_EQ(double(settings.Device().angleError), 1.5);
        EXPECT_THROW(settings.Text("NOSUCH"), std::out_of_range);
    }
    CRegVal record;
    ASSERT_TRUE(registry.LoadKey(kKey, L"DEVICEINFO", record));
    EXPECT_EQ(record.GetType(), REG_BINARY);
    EXPECT_EQ(record.GetSize(), 165u);
}

TEST_F(DriverSettings, StoredRecordIsTakenWholeAndDefaultsCanKeepItsReservedBytes)
{
    DeviceInfo stored{};
    stored.reserved[0] = 0xAB;
    stored.capabilities = vemo::kCapRemoteControl;
    stored.parallelOffset = 5;
    stored.terminator = 'x';
    ASSERT_TRUE(registry.SaveKey(kKey, L"DEVICEINFO", reinterpret_cast<const uint8_t*>(&stored), sizeof stored));
    ASSERT_TRUE(registry.SaveKey(kKey, L"TERMINATOR", L""));
    auto layout = ProbeLayout();
    {
        // An empty terminator text leaves the stored terminator.
        CDriverSettings settings(layout);
        EXPECT_EQ(settings.Device().terminator, 'x');
        settings.Text("TERMINATOR") = "\\n";
    }

    CDriverSettings settings(layout);
    EXPECT_EQ(settings.Device().reserved[0], 0xAB);
    EXPECT_EQ(double(settings.Device().parallelOffset), 5);
    EXPECT_EQ(settings.Device().terminator, '\n');

    settings.SetDefaults();
    EXPECT_EQ(settings.Device().reserved[0], 0);
    EXPECT_EQ(double(settings.Device().parallelOffset), 0);

    layout.defaultsKeepReserved = true;
    CDriverSettings keeping(layout);
    keeping.SetDefaults();
    EXPECT_EQ(keeping.Device().reserved[0], 0xAB);
    EXPECT_EQ(double(keeping.Device().parallelOffset), 0);
}

} // namespace
} // namespace driver_settings_test
