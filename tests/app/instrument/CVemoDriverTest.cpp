#include "app/instrument/CVemoDriver.h"

#include "core/util/KaTextCodec.h"
#include "platform/Registry.h"
#include "platform/Windows.h"
#include "tests/support/DriverTestValues.h"
#include "tests/support/RecordingDispatcher.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/TempRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

const std::wstring kTrimble = string2wstring(DRV_TRIMBLE);
const std::wstring kLeica = string2wstring(DRV_LEICA);
const std::wstring kIncomplete = string2wstring(DRV_INCOMPLETE);

bool AllZero(const DeviceInfo& info)
{
    const DeviceInfo zero{};
    return std::memcmp(&info, &zero, sizeof info) == 0;
}

// Every forwarding call of a binding without a module gives its "no driver" value.
void ExpectEmpty(CVemoDriver& driver)
{
    EXPECT_FALSE(driver.IsValid());
    DeviceInfo info;
    std::memset(&info, 0xFF, sizeof info);
    EXPECT_EQ(driver.GetDeviceInfo(info), -1);
    EXPECT_TRUE(AllZero(info));
    EXPECT_EQ(driver.GetTerminator(), 0);
    EXPECT_EQ(driver.GetCapabilities(), 0u);
    EXPECT_EQ(driver.GetControlCommand(vemo::kMeasureAll, nullptr), std::nullopt);
    EXPECT_EQ(driver.GetBanner(), std::nullopt);
    alignas(8) MeasurementRecord record{};
    std::int32_t cursor = 0;
    EXPECT_EQ(driver.Convert("For M5|SD 1.0\r", &record, -1, &cursor), -1);
    EXPECT_EQ(driver.Configure(), -1);
}

TEST(CVemoDriver, BindsADriverAndForwardsToIt)
{
    kasotest::TempRegistry reg;
    CVemoDriver driver(kTrimble);
    ASSERT_TRUE(driver.IsValid()) << driver.GetError();
    EXPECT_EQ(driver.GetPath(), kTrimble);
    EXPECT_EQ(driver.GetBanner().value_or("").rfind("DrvVemoTrimble [Trimble-M5] Version 1.0.0 ", 0), 0u);
    EXPECT_EQ(driver.GetTerminator(), '\r');
    EXPECT_EQ(driver.GetCapabilities(), vemo::kCapLaser | testsupport::kCapAllMeasurements);
    EXPECT_EQ(driver.GetControlCommand(vemo::kMeasureAll, nullptr), "FMS\r");
    EXPECT_EQ(driver.GetControlCommand(vemo::kSearchTarget, nullptr), std::nullopt);

    alignas(8) MeasurementRecord record{};
    std::int32_t cursor = 0;
    EXPECT_EQ(driver.Convert("For M5|IP 7|Hz 100.0000 gon|V1 100.0000 gon|SD 12.345\r", &record, -1, &cursor), 1);
    EXPECT_EQ(record.flags, 0x0Fu);
    EXPECT_EQ(record.pointNumber, 7);
    EXPECT_DOUBLE_EQ(double(record.slopeDistance), 12.345);

    EXPECT_EQ(driver.Unload(), 0);
    ExpectEmpty(driver);
    EXPECT_EQ(driver.GetPath(), kTrimble) << "the path stays after unloading";
}

TEST(CVemoDriver, RefusesModulesThatAreNoDriversAndEndsEmpty)
{
    kasotest::TempRegistry reg;
    const std::string notAModule = reg.Folder() + "/text.vdx";
    std::ofstream(notAModule) << "no module\n";
    const std::wstring refused[] = {kIncomplete, string2wstring(notAModule), string2wstring(reg.Folder() + "/none.vdx"),
                                    L""};
    for (const std::wstring& path : refused) {
        SCOPED_TRACE(wstring2string(path));
        CVemoDriver driver(kTrimble);
        ASSERT_TRUE(driver.IsValid());
        EXPECT_EQ(driver.Load(path), -1);
        EXPECT_FALSE(driver.GetError().empty());
        EXPECT_EQ(driver.GetPath(), path);
        ExpectEmpty(driver);
    }
    CVemoDriver never;
    ExpectEmpty(never);
}

TEST(CVemoDriver, LoadingTheSameModuleAgainFreesItFirst)
{
    kasotest::TempRegistry reg;
    const std::string key = "Software\\Dravenko\\KaVemoV9\\Drivers\\Trimble";
    CVemoDriver driver;
    ASSERT_EQ(driver.Load(kTrimble), 0);
    EXPECT_FALSE(kaplat::Registry::ReadKey(key)) << "a driver writes its settings when it is freed";
    ASSERT_EQ(driver.Load(kTrimble), 0);
    EXPECT_TRUE(kaplat::Registry::ReadKey(key));
    EXPECT_TRUE(driver.IsValid());
}

TEST(CVemoDriver, ALoadedDriverReportsToTheMainWindow)
{
    kasotest::TempRegistry reg;
    testsupport::RecordingDispatcher dispatcher;
    const auto window = kaplat::Windows::Create([](uint32_t, kaplat::WParam, kaplat::LParam) { return kaplat::LParam(1); });
    const testsupport::ScopedGlobal mainWindow(&kaplat::Windows::SetMainWindow, window);

    CVemoDriver driver(kLeica);
    ASSERT_TRUE(driver.IsValid()) << driver.GetError();
    alignas(8) MeasurementRecord record{};
    std::int32_t cursor = 0;
    driver.Convert("%R1P,0,0:4711\r\n", &record, -1, &cursor);

    const auto posted = dispatcher.Pending();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].window, window);
    EXPECT_EQ(posted[0].message, 0x400u + 123);
    EXPECT_EQ(*reinterpret_cast<const std::wstring*>(posted[0].lParam), L"4711 - Unknown RC code");

    kaplat::Windows::Destroy(window);
}

} // namespace
