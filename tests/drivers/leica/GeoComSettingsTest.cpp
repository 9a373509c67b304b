#include "drivers/common/CRegistry.h"
#include "drivers/leica/CGeoComSettings.h"
#include "tests/support/DriverTestValues.h"
#include "tests/support/TempRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const wchar_t* kGeoComKey = L"Software\\Dravenko\\KaVemoV9\\Drivers\\LeicaGeoCom";

class GeoComSettings : public ::testing::Test {
protected:
    kasotest::TempRegistry reg;
    CRegistry registry;
};

TEST_F(GeoComSettings, DefaultsAndWhatTheyDecodeTo)
{
    CGeoComSettings settings;
    using F = CGeoComSettings::Field;
    const std::pair<F, int> indices[] = {{F::Id, 11},         {F::Horz, 21},      {F::Vert, 22},  {F::Dist, 31},
                                         {F::ReflHeight, 87}, {F::StpHeight, 88}, {F::Code1, 41}, {F::Code2, 42}};
    for (const auto& [field, index] : indices)
        EXPECT_EQ(settings.WordIndex(field), index) << CGeoComSettings::FieldName(field);
    EXPECT_EQ(settings.AcknowledgeText(), "?\n\r");
    EXPECT_EQ(settings.Device().terminator, '\r');
    EXPECT_EQ(settings.Capabilities(), testsupport::kCapEverything & ~uint32_t(vemo::kCapReserved));
    const char* names[] = {"R_FIX", "B_BACK", "B_FORW", "OML", "OML01", "OML02", "PP", "NP"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(settings.FindLogicalSubcode(names[i]), i);
    EXPECT_EQ(settings.FindLogicalSubcode("pp"), -1);
    EXPECT_EQ(settings.FindLogicalSubcode(""), -1);
}

TEST_F(GeoComSettings, SavesEveryValueInItsOrderAndReadsThemBack)
{
    {
        CGeoComSettings settings;
        settings.Text("HORZ") = "7";
        settings.Text("LOGCODE6") = "Pfeiler";
        settings.Text("ACK") = "\\t";
        settings.DecodeCommands();
        EXPECT_EQ(settings.AcknowledgeText(), "\t");
    }
    const std::string file = reg.FileText();
    const char* order[] = {"\"TERMINATOR\"", "\"HORZ\"", "\"VERT\"", "\"DIST\"", "\"ID\"", "\"REFLHEIGHT\"",
                           "\"STPHEIGHT\"", "\"CODE1\"", "\"CODE2\"", "\"LOGCODE0\"", "\"LOGCODE7\"", "\"ACK\"",
                           "\"DEVICEINFO\""};
    std::size_t last = 0;
    for (const char* name : order) {
        const std::size_t at = file.find(name);
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_GT(at, last) << name;
        last = at;
    }
    uint32_t values = 0;
    ASSERT_TRUE(registry.HasEntries(kGeoComKey, nullptr, &values));
    EXPECT_EQ(values, 19u);

    CGeoComSettings again;
    EXPECT_EQ(again.WordIndex(CGeoComSettings::Field::Horz), 7);
    EXPECT_EQ(again.FindLogicalSubcode("Pfeiler"), 6);
    EXPECT_EQ(again.AcknowledgeText(), "\t");
}

TEST_F(GeoComSettings, ANonEmptyTerminatorOverridesTheStoredRecord)
{
    DeviceInfo stored{};
    stored.terminator = '>';
    stored.reserved[0] = 0x42;
    stored.angleError = 1;
    ASSERT_TRUE(registry.SaveKey(kGeoComKey, L"DEVICEINFO", reinterpret_cast<const uint8_t*>(&stored), sizeof stored));
    {
        CGeoComSettings settings;
        EXPECT_EQ(settings.Device().terminator, '\r');
        EXPECT_EQ(double(settings.Device().angleError), 1);
        settings.SetDefaults();
        // The defaults leave the reserved bytes alone.
        EXPECT_EQ(settings.Device().reserved[0], 0x42);
        EXPECT_EQ(double(settings.Device().angleError), 0);
    }
    ASSERT_TRUE(registry.SaveKey(kGeoComKey, L"DEVICEINFO", reinterpret_cast<const uint8_t*>(&stored), sizeof stored));
    ASSERT_TRUE(registry.SaveKey(kGeoComKey, L"TERMINATOR", L""));
    CGeoComSettings settings;
    EXPECT_EQ(settings.Device().terminator, '>');
}

} // namespace
