#include "app/survey/KaVemoMathFreeStation.h"

#include "tests/app/survey/SurveyTestSupport.h"
#include "tests/support/FixedLocalTime.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace {

using namespace survey_test;

void AddReportExample(KaVemoMathFreeStation& station, double distanceFactor)
{
    for (const ControlPoint& p : kControlPoints) {
        const Observation o = ObserveControlPoint(p);
        station.AddMeasurement(true, p.x, p.y, p.z, o.hz, o.v, o.d * distanceFactor, kReflector, p.id);
    }
    station.SetInstrumentHeight(kIh);
}

TEST(KaVemoMathFreeStationReport, WorkedExampleIn3D)
{
    const ScopedTempFolder folder;
    const FixedLocalTime clock(1993, 6, 30, 21, 49, 8);
    KaVemoMathFreeStation station;
    AddReportExample(station, 1);
    station.AddMeasurement(false, 1, 2, 3, 1, 1, 10, 0, 4);
    ASSERT_EQ(station.Compute(), KaVemoMathFreeStation::kComputed);
    ASSERT_TRUE(station.WriteReport(folder.WidePath("project.log"), "Station 1"));

    const std::vector<std::string> expected = {
        std::string(132, '/'),
        "//  Wed Jun 30 21:49:08 1993",
        "//  Freie Stationierung 3D / Free Station 3D",
        "//  Station 1",
        "",
        "Standpunkt / Position:         100         200          50",
        "",
        "Orientierung / Orientation:",
        " Phi:         50 gon",
        " Scale:        1",
        "",
        "      Id       x [m]       y [m]       z [m]        Dist     V [gon]     H [gon]  H Refl [m]     dx [mm]"
        "     dy [mm]     dz [mm]",
        "       1         150         210          51      50.995     99.1261     137.433         1.3           0"
        "           0           0",
        "       2          95         260        49.5     60.2133     100.846     44.7071         1.3           0"
        "           0           0",
        "       3          60         170        52.3       50.04     97.4549     309.033         1.3           0"
        "           0           0",
        "",
    };
    EXPECT_EQ(Lines(ReadFile(folder.Path("project.log"))), expected);
}

TEST(KaVemoMathFreeStationReport, ScaledExampleIn2DWithResiduals)
{
    const ScopedTempFolder folder;
    const FixedLocalTime clock(2026, 11, 2, 9, 5, 0);
    KaVemoMathFreeStation station;
    AddReportExample(station, 1.0001);
    station.SetTwoDimensional(true);
    // Listed because it is used, although it has no distance; it keeps its residuals.
    station.AddMeasurement(true, 1, 2, 3, 1, 1, 0, 0, 4)->SetResiduals(0.001, 0.002, 0.003);
    ASSERT_EQ(station.Compute(), KaVemoMathFreeStation::kComputed);
    DeviceInfo device;
    std::memset(&device, 0, sizeof device);
    station.ComputeResiduals(device);
    ASSERT_TRUE(station.WriteReport(folder.WidePath("project.log"), ""));

    const std::vector<std::string> expected = {
        std::string(132, '/'),
        "//  Mon Nov  2 09:05:00 2026",
        "//  Freie Stationierung 2D / Free Station 2D",
        "//  ",
        "",
        "Standpunkt / Position:         100         200           0",
        "",
        "Orientierung / Orientation:",
        " Phi:         50 gon",
        " Scale:   0.9999",
        "",
        "      Id       x [m]       y [m]       z [m]        Dist     V [gon]     H [gon]  H Refl [m]     dx [mm]"
        "     dy [mm]",
        "       1         150         210          51     51.0001     99.1261     137.433         1.3          -5"
        "          -1",
        "       2          95         260        49.5     60.2193     100.846     44.7071         1.3         0.5"
        "          -6",
        "       3          60         170        52.3      50.045     97.4549     309.033         1.3           4"
        "           3",
        "       4           1           2           3           0      63.662      36.338           0           1"
        "           2",
        "",
    };
    EXPECT_EQ(Lines(ReadFile(folder.Path("project.log"))), expected);
}

TEST(KaVemoMathFreeStationReport, WideValuesNeverRunTogether)
{
    const ScopedTempFolder folder;
    std::locale locale;
    try {
        locale = std::locale("de_DE.UTF-8");
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "the locale de_DE.UTF-8 is missing";
    }
    const testsupport::ScopedGlobal<std::locale> german([](std::locale l) { return std::locale::global(l); }, locale);
    KaVemoMathFreeStation station;
    station.AddMeasurement(true, -1234567.891, -7654321.5, -0.000012345678, 1, 1, 10, 1.25, 12345678);
    ASSERT_TRUE(station.WriteReport(folder.WidePath("project.log"), "wide"));

    const std::vector<std::string> lines = Lines(ReadFile(folder.Path("project.log")));
    ASSERT_GE(lines.size(), 2u);
    std::istringstream row(lines[lines.size() - 2]);
    std::vector<std::string> fields;
    for (std::string field; row >> field;)
        fields.push_back(field);
    const std::vector<std::string> expected = {"12345678", "-1.23457e+06", "-7.65432e+06", "-1.23457e-05", "10",
                                               "63.662",   "36.338",      "1.25",         "0",            "0",
                                               "0"};
    EXPECT_EQ(fields, expected);
}

TEST(KaVemoMathFreeStationReport, AFileThatCannotBeOpenedGetsNothing)
{
    const ScopedTempFolder folder;
    KaVemoMathFreeStation station;
    EXPECT_FALSE(station.WriteReport(folder.WidePath("missing/project.log"), "x"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("missing")));
}

} // namespace
