/*
 * Compares the text report of a free station with the expected lines, column by column. The tests
 * add measurements, usually compute the station and its residuals, write the report into a
 * temporary folder and read it back. A fixed clock makes the date line repeatable. The report
 * takes the residuals stored in the measurements, so they show as zero until ComputeResiduals or
 * SetResiduals has filled them.
 */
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

// Adds the control points as used sightings. A distanceFactor other than 1 stretches the slope
// distances alone, which the fit has to answer with a scale of 1 / distanceFactor.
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
    // Not used, so it must neither disturb the fit nor appear as a row in the report.
    station.AddMeasurement(false, 1, 2, 3, 1, 1, 10, 0, 4);
    ASSERT_EQ(station.Compute(), KaVemoMathFreeStation::kComputed);
    ASSERT_TRUE(station.WriteReport(folder.WidePath("project.log"), "Station 1"));

    // The residual columns are 0.0 here because ComputeResiduals was not called. The H column
    // holds readings in gon, reduced to one turn.
    const std::vector<std::string> expected = {
        std::string(132, '/'),
        "//  Wed Jun 30 21:49:08 1993",
        "//  Freie Stationierung 3D / Free Station 3D",
        "//  Station 1",
        "",
        "Standpunkt / Position:     100.000     200.000      50.000",
        "",
        "Orientierung / Orientation:",
        " Phi:    50.0000 gon",
        " Scale: 1.000000",
        "",
        "      Id       x [m]       y [m]       z [m]        Dist     V [gon]     H [gon]  H Refl [m]     dx [mm]"
        "     dy [mm]     dz [mm]",
        "       1     150.000     210.000      51.000     50.9950     99.1261    137.4334       1.300         0.0"
        "         0.0         0.0",
        "       2      95.000     260.000      49.500     60.2133    100.8458     44.7071       1.300         0.0"
        "         0.0         0.0",
        "       3      60.000     170.000      52.300     50.0400     97.4549    309.0334       1.300         0.0"
        "         0.0         0.0",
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
    // Has to follow Compute, since the residuals are taken against the computed station. The
    // zeroed device means a parallel offset of 0.
    station.ComputeResiduals(device);
    ASSERT_TRUE(station.WriteReport(folder.WidePath("project.log"), ""));

    // In 2D the station height is 0.000 and the dz column is dropped, but the z of the control
    // points is still listed. Point 1 lies 50 m and 10 m from the station in x and y; distances
    // too long by 1/10000 give residuals of -5.0 and -1.0 mm.
    const std::vector<std::string> expected = {
        std::string(132, '/'),
        "//  Mon Nov  2 09:05:00 2026",
        "//  Freie Stationierung 2D / Free Station 2D",
        "//  ",
        "",
        "Standpunkt / Position:     100.000     200.000       0.000",
        "",
        "Orientierung / Orientation:",
        " Phi:    50.0000 gon",
        " Scale: 0.999900",
        "",
        "      Id       x [m]       y [m]       z [m]        Dist     V [gon]     H [gon]  H Refl [m]     dx [mm]"
        "     dy [mm]",
        "       1     150.000     210.000      51.000     51.0001     99.1261    137.4334       1.300        -5.0"
        "        -1.0",
        "       2      95.000     260.000      49.500     60.2193    100.8458     44.7071       1.300         0.5"
        "        -6.0",
        "       3      60.000     170.000      52.300     50.0450     97.4549    309.0334       1.300         4.0"
        "         3.0",
        "       4       1.000       2.000       3.000      0.0000     63.6620     36.3380       0.000         1.0"
        "         2.0",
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
    // New streams take over the global locale, and the German one would write a decimal comma and
    // group the thousands. The report must show neither.
    const testsupport::ScopedGlobal<std::locale> german([](std::locale l) { return std::locale::global(l); }, locale);
    KaVemoMathFreeStation station;
    // "-1234567.891" has 12 characters and fills a whole column, so without an extra blank it
    // would run into its neighbour. No station is computed here; the report is written all the
    // same.
    station.AddMeasurement(true, -1234567.891, -7654321.5, -0.000012345678, 1, 1, 10, 1.25, 12345678);
    ASSERT_TRUE(station.WriteReport(folder.WidePath("project.log"), "wide"));

    const std::vector<std::string> lines = Lines(ReadFile(folder.Path("project.log")));
    ASSERT_GE(lines.size(), 2u);
    // The last element is an empty line, so the last row is the one before it. Splitting at blanks
    // yields the eleven expected fields only if no two of them touch.
    std::istringstream row(lines[lines.size() - 2]);
    std::vector<std::string> fields;
    for (std::string field; row >> field;)
        fields.push_back(field);
    // Fixed-point notation loses no digit of a wide coordinate; a tiny negative value shows as 0 without sign.
    const std::vector<std::string> expected = {"12345678", "-1234567.891", "-7654321.500", "0.000", "10.0000",
                                               "63.6620",  "36.3380",      "1.250",        "0.0",   "0.0",
                                               "0.0"};
    EXPECT_EQ(fields, expected);
}

// Residuals of an exact fit are rounding noise in the order of 1e-12 m: in fixed-point notation they are zero
// and every row keeps its columns.
TEST(KaVemoMathFreeStationReport, TinyResidualsKeepTheirColumns)
{
    const ScopedTempFolder folder;
    KaVemoMathFreeStation station;
    AddReportExample(station, 1);
    ASSERT_EQ(station.Compute(), KaVemoMathFreeStation::kComputed);
    DeviceInfo device;
    std::memset(&device, 0, sizeof device);
    station.ComputeResiduals(device);
    ASSERT_TRUE(station.WriteReport(folder.WidePath("project.log"), "exact"));

    const std::vector<std::string> lines = Lines(ReadFile(folder.Path("project.log")));
    ASSERT_GE(lines.size(), 5u);
    // The three rows of the control points, without the empty line at the end.
    const std::vector<std::string> rows(lines.end() - 4, lines.end() - 1);
    for (const std::string& row : rows) {
        // The Id takes 8 characters and the ten columns after it 12 each, 128 in all. A residual
        // in scientific notation or with a stray minus sign would break the checks below.
        ASSERT_EQ(row.size(), 8u + 10 * 12) << row;
        // end is the position just behind a column: the first one covers characters 8 to 19. Each
        // must start with a blank and end with a character of its value, which proves that it is
        // right-aligned and apart from the one before.
        for (std::size_t end = 20; end <= row.size(); end += 12) {
            const std::string field = row.substr(end - 12, 12);
            EXPECT_EQ(field[0], ' ') << row;
            EXPECT_NE(field.back(), ' ') << row;
        }
        const std::string zero = std::string(9, ' ') + "0.0";
        EXPECT_EQ(row.substr(row.size() - 36), zero + zero + zero) << row;
    }
}

TEST(KaVemoMathFreeStationReport, AFileThatCannotBeOpenedGetsNothing)
{
    const ScopedTempFolder folder;
    KaVemoMathFreeStation station;
    // The failure is reported through the result, and the missing folder is not created.
    EXPECT_FALSE(station.WriteReport(folder.WidePath("missing/project.log"), "x"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("missing")));
}

} // namespace
