/*
 * Checks how GPS positions become UTM, MGRS and Gauss-Krüger coordinates, points and display
 * texts. Positions are projected directly or through the datum mode, and the results are compared
 * with fixed values to the millimetre or with an independent meridian arc. Datum mode,
 * Gauss-Krüger settings and locale belong to the whole process, so tests that change them hold a
 * guard that puts the old state back. The large table runs under a German locale to show that the
 * texts do not depend on the decimal sign.
 */
#include "core/geometry/DegMinSec.h"
#include "core/geometry/KaGKSettings.h"
#include "core/geometry/KaGPSPosition.h"
#include "core/geometry/KaUtmPoint.h"
#include "core/points/KaPoint.h"
#include "core/util/KaTextCodec.h"
#include "tests/support/ScopedProcessLocale.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Projected coordinates are in metres, so tolerances are written as multiples of this.
constexpr double kMillimetre = 0.001;

// Angles are in degrees and altitude in metres. Outside XYZ mode an altitude of 0 makes the
// position invalid, so valid samples need another value.
KaGPSPosition Position(double lat, double lon, double alt)
{
    KaGPSPosition p;
    p.SetLatitude(lat);
    p.SetLongitude(lon);
    p.SetAltitude(alt);
    return p;
}

KaGPSPosition Vienna() { return Position(48.2, 16.37, 180); }

// Restores the process-wide datum mode and Gauss-Krüger settings when a test ends.
class GeodeticGlobals {
public:
    // The settings are copied, not referenced; a reference would follow the changes and restore
    // nothing.
    GeodeticGlobals() : m_mode(KaGPSPosition::GetDatumMode()), m_gk(KaGKSettings::Get()) {}
    ~GeodeticGlobals()
    {
        KaGPSPosition::SetDatumMode(m_mode);
        KaGKSettings::Get() = m_gk;
    }
    // A copy would write the saved state back a second time, possibly over newer settings.
    GeodeticGlobals(const GeodeticGlobals&) = delete;
    GeodeticGlobals& operator=(const GeodeticGlobals&) = delete;

private:
    int m_mode;
    KaGKSettings m_gk;
};

// Length of the WGS84 meridian from the equator to latitude (degrees), metres, by Helmert's series in
// the third flattening n (truncation error below 1e-6 m).
double MeridianArc(double latitude)
{
    const double a = 6378137, f = 1 / 298.257223563;
    const double n = f / (2 - f), n2 = n * n, n3 = n2 * n, n4 = n3 * n;
    const double phi = latitude * M_PI / 180;
    // The first factor is the mean radius of the meridian and the sine terms correct for the
    // flattening. At 90 degrees the sines vanish and the quarter meridian of about 10001966 m
    // remains.
    return a / (1 + n) * (1 + n2 / 4 + n4 / 64)
           * (phi - (1.5 * n - 9.0 / 16 * n3) * std::sin(2 * phi) + (15.0 / 16 * n2 - 15.0 / 32 * n4) * std::sin(4 * phi)
              - 35.0 / 48 * n3 * std::sin(6 * phi) + 315.0 / 512 * n4 * std::sin(8 * phi));
}

// Shortest round-trip text, whatever the locale.
std::string Number(double v)
{
    // The shortest form of a double needs at most 24 characters. to_chars writes no terminating
    // zero, so the string is built from the two pointers.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

// Millimetres, whatever the locale.
std::string Millimetres(double v)
{
    // Fixed notation grows with the value: the point and three decimals leave 44 characters for
    // sign and whole part, ample for coordinates.
    char text[48];
    const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 3).ptr;
    return std::string(text, end);
}

// Coordinates and name.
std::string PointText(const KaPoint& p)
{
    // The quotes make an empty name visible as ''.
    return Millimetres(p.x) + ' ' + Millimetres(p.y) + ' ' + Millimetres(p.z) + " '" + wstring2string(p.GetName())
           + "'";
}

TEST(KaUtmPoint, ViennaInUtmMgrsAndGaussKrueger)
{
    // Has to be created before the first change, since it saves what it finds; it also restores
    // when an assertion leaves the test early.
    const GeodeticGlobals restore;
    KaGKSettings& gk = KaGKSettings::Get();
    ASSERT_TRUE(gk.SetToDefault(2));
    EXPECT_FALSE(gk.enabled) << "the projection does not look at it";

    KaUtmPoint utm;
    ASSERT_TRUE(utm.FromGPSPosition(Vienna()));
    // Zones are 6 degrees wide from -180: (16.37 + 180) / 6 is 32.7, so the position lies in the
    // 33rd.
    EXPECT_EQ(utm.GetZone(), 33);
    EXPECT_TRUE(utm.IsNorth());
    EXPECT_EQ(utm.GetZoneText(), "33n");
    EXPECT_NEAR(utm.GetEasting(), 601799.146, 2 * kMillimetre);
    EXPECT_NEAR(utm.GetNorthing(), 5339437.154, 2 * kMillimetre);
    EXPECT_EQ(utm.GetAltitude(), 180);
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(utm.GetUtmText().rfind("33n ", 0), 0u) << utm.GetUtmText();
    EXPECT_EQ(utm.GetUtmText().substr(utm.GetUtmText().size() - 2), " m") << utm.GetUtmText();

    // Zone, band, square and 2 x 8 digits; the digits are the millimetres within the square.
    const std::string& mgrs = utm.GetMgrsText();
    ASSERT_EQ(mgrs.size(), 21u) << mgrs;
    EXPECT_EQ(mgrs.substr(0, 3), "33U") << mgrs;
    // Equality is exact, so the getter has to agree with the printed digits and not with the
    // unrounded easting. The digits hold no decimal sign, which keeps stod independent of the
    // locale.
    EXPECT_EQ(utm.GetMgrsEasting(), std::stod(mgrs.substr(5, 8)) / 1000) << mgrs;
    EXPECT_EQ(utm.GetMgrsNorthing(), std::stod(mgrs.substr(13, 8)) / 1000) << mgrs;
    // Cutting off digits may lose up to a millimetre against the full coordinate, hence the
    // tolerance.
    EXPECT_NEAR(utm.GetMgrsEasting(), std::fmod(utm.GetEasting(), 100000), 1 * kMillimetre);
    EXPECT_NEAR(utm.GetMgrsNorthing(), std::fmod(utm.GetNorthing(), 100000), 1 * kMillimetre);

    // Gauss-Krüger M34: UTM ellipsoid and scale on 16°20', false easting 750000, false northing -5000000.
    EXPECT_NEAR(utm.GetGKX(), 752724.580, 2 * kMillimetre);
    EXPECT_NEAR(utm.GetGKY(), 338530.433, 2 * kMillimetre);

    // A point on the central meridian: x is exactly the false easting, y the scaled meridian arc.
    KaUtmPoint meridian;
    ASSERT_TRUE(meridian.FromGPSPosition(Position(48.2, 16 + 20.0 / 60, 180)));
    EXPECT_EQ(meridian.GetGKX(), 750000);
    // On the central meridian the northing is just the scaled arc, so the series checks the
    // projection without sharing its code.
    EXPECT_NEAR(meridian.GetGKY(), 0.9996 * MeridianArc(48.2) - 5000000, kMillimetre);
    EXPECT_NEAR(meridian.GetGKY(), 338529.783, 2 * kMillimetre);

    // Near the pole: UPS (zone 0).
    KaUtmPoint pole;
    ASSERT_TRUE(pole.FromGPSPosition(Position(89, 10, 5)));
    // Latitude 89 is beyond the UTM limit of 84; the zone text then has no number, only the
    // hemisphere letter.
    EXPECT_EQ(pole.GetZone(), 0);
    EXPECT_EQ(pole.GetZoneText(), "n");
}

TEST(KaUtmPoint, RejectedPositionsCopiesAndLimits)
{
    KaUtmPoint utm;
    ASSERT_TRUE(utm.FromGPSPosition(Vienna()));
    KaUtmPoint before;
    // Assigned in a separate statement on purpose: initialising from utm would use the copy
    // constructor, which leaves the texts empty, and the comparison below would fail.
    before = utm;
    // NaN needs its own case because it compares false with both limits. A rejected position must
    // leave the earlier result in place.
    for (const KaGPSPosition& bad : {Position(90.5, 16, 1), Position(-91, 16, 1), Position(NAN, 16, 1)}) {
        EXPECT_FALSE(utm.FromGPSPosition(bad)) << bad.GetLatitude();
        EXPECT_EQ(utm.GetEasting(), before.GetEasting());
        EXPECT_EQ(utm.GetUtmText(), before.GetUtmText());
    }

    // A copy takes easting and northing only, an assignment everything.
    const KaUtmPoint copy(utm);
    EXPECT_EQ(copy.GetEasting(), utm.GetEasting());
    EXPECT_EQ(copy.GetNorthing(), utm.GetNorthing());
    EXPECT_EQ(copy.GetZoneText(), "");
    EXPECT_EQ(copy.GetUtmText(), "");
    EXPECT_EQ(copy.GetMgrsText(), "");
    EXPECT_EQ(copy.GetGKText(), "");
    EXPECT_EQ(copy.GetZone(), 0);
    EXPECT_EQ(copy.GetAltitude(), 0);
    EXPECT_EQ(copy.GetMgrsEasting(), 0);
    EXPECT_EQ(copy.GetGKX(), 0);
    KaUtmPoint assigned;
    assigned = utm;
    EXPECT_EQ(assigned.GetZoneText(), utm.GetZoneText());
    EXPECT_EQ(assigned.GetUtmText(), utm.GetUtmText());
    EXPECT_EQ(assigned.GetMgrsText(), utm.GetMgrsText());
    EXPECT_EQ(assigned.GetGKText(), utm.GetGKText());
    EXPECT_EQ(assigned.GetAltitude(), utm.GetAltitude());
    EXPECT_EQ(assigned.GetZone(), utm.GetZone());
    EXPECT_EQ(assigned.IsNorth(), utm.IsNorth());
    EXPECT_EQ(assigned.GetMgrsEasting(), utm.GetMgrsEasting());
    EXPECT_EQ(assigned.GetMgrsNorthing(), utm.GetMgrsNorthing());
    EXPECT_EQ(assigned.GetGKX(), utm.GetGKX());
    EXPECT_EQ(assigned.GetGKY(), utm.GetGKY());

    // Clear resets the numbers but keeps the texts, so a cleared point still returns its previous
    // UTM text.
    assigned.Clear();
    EXPECT_EQ(assigned.GetEasting(), 0);
    EXPECT_EQ(assigned.GetAltitude(), 0);
    EXPECT_EQ(assigned.GetUtmText(), utm.GetUtmText());

    // Both limits belong to the UTM range; a hundredth of a degree beyond them does not.
    for (const auto& [lat, inside] : {std::pair{84.0, true}, {-80.0, true}, {84.01, false}, {-80.01, false}})
        EXPECT_EQ(KaUtmPoint::IsPositionInUtmSpace(Position(lat, 1, 1)), inside) << lat;
}

// Every case gives a text; all run with the process in the German locale, whose decimal point is a comma.
TEST(KaGPSPosition, CasesUnderAGermanLocale)
{
    const GeodeticGlobals restore;
    const ScopedProcessLocale german("de_DE.UTF-8");
    // Fails instead of skipping, because under another locale the cases could pass without meeting
    // a decimal comma.
    if (!german.IsActive())
        FAIL() << "the locale de_DE.UTF-8 is missing: run tools/setup.sh";

    // Shows the three parts and the angle put together again. Doubles go through Number because
    // std::to_string would print a comma under this locale.
    const auto dms = [](DegMinSec d) {
        return std::to_string(d.degrees) + ' ' + std::to_string(d.minutes) + ' ' + Number(d.seconds) + " = "
               + Number(d.GetDMS());
    };
    const auto valid = [](const KaGPSPosition& p) { return std::string(p.IsValid() ? "valid" : "invalid"); };
    // The bool form in the datum mode, with Gauss-Krüger M34 enabled or not, on a point that holds
    // (1, 2, 3) "alt" before.
    const auto inMode = [](int mode, bool gk, const KaGPSPosition& p) {
        // Loaded anew for each call, so no case depends on what an earlier one left behind. The
        // flag is set separately because loading a default does not touch it.
        KaGKSettings::Get().SetToDefault(2);
        KaGKSettings::Get().enabled = gk;
        KaGPSPosition::SetDatumMode(mode);
        // The preset values reveal whether a failed conversion wrote to the point. Mode 0 returns
        // false yet fills in coordinates and name, whereas a rejected position or mode leaves (1,
        // 2, 3) and "alt".
        KaPoint point(9, 1, 2, 3);
        point.SetName(L"alt");
        // A statement of its own, so that the conversion is finished before the point is turned
        // into text.
        const bool result = p.GetAsKaPoint(point);
        return (result ? "true " : "false ") + PointText(point);
    };
    const auto asPoint = [](KaGPSPosition::DatumMode mode, bool gk, const KaGPSPosition& p) {
        KaGKSettings::Get().SetToDefault(2);
        KaGKSettings::Get().enabled = gk;
        // The mode is an argument here, but the Gauss-Krüger flag is still read from the shared
        // settings. Failure yields id 0, zeros and no name, which looks like a point at the
        // origin.
        const KaPoint point = p.GetAsKaPoint(mode);
        return "id " + std::to_string(point.GetId()) + ' ' + PointText(point);
    };
    KaGPSPosition xyzZero;
    xyzZero.SetModeXYZ(true);
    // Setting the altitude, even to 0, is what makes this position valid; notSet below has the
    // same mode but no value and stays invalid.
    xyzZero.SetAltitude(0);
    KaGPSPosition notSet;
    notSet.SetModeXYZ(true);
    KaGPSPosition swapped = Vienna();
    // Latitude is now 16.37 and longitude 48.2. Modes 4 and 6 exchange them back, so they must
    // give the same coordinates as modes 1 and 3 for Vienna.
    swapped.SwapLatLong();
    KaGPSPosition cleared = Vienna();
    cleared.Clear();
    // Valid as it stands, but an exchange turns 120 into the latitude, which is out of range.
    const KaGPSPosition far = Position(48.2, 120, 180);

    // UTM and Gauss-Krüger M34 of Vienna to the millimetre.
    const std::string utm = "601799.146 5339437.154 180.000";
    const std::string gk = "752724.580 338530.432 180.000";
    // The lambdas capture the positions above by reference and run only in the loop below.
    // DegMinSec rounds degrees down, so -10.5 is stored as -11 and 30 minutes (-11 + 30 / 60),
    // while the display text puts the sign before the magnitude and shows -10° 30'.
    const struct {
        const char* what;
        std::function<std::string()> run;
        std::string expected;
    } cases[] = {
        {"DegMinSec(47.5)", [&] { return dms(DegMinSec(47.5)); }, "47 30 0 = 47.5"},
        {"DegMinSec(-10.5)", [&] { return dms(DegMinSec(-10.5)); }, "-11 30 0 = -10.5"},
        {"DegMinSec(48, 12, 36)", [&] { return dms(DegMinSec(48, 12, 36)); }, "48 12 36 = 48.21"},
        {"altitude 0", [&] { return valid(Position(48.2, 16.37, 0)); }, "invalid"},
        {"altitude 180", [&] { return valid(Vienna()); }, "valid"},
        {"latitude 0", [&] { return valid(Position(0, 16.37, 180)); }, "invalid"},
        {"latitude 90.5", [&] { return valid(Position(90.5, 16.37, 180)); }, "invalid"},
        {"longitude -180", [&] { return valid(Position(48.2, -180, 180)); }, "valid"},
        {"longitude 180.5", [&] { return valid(Position(48.2, 180.5, 180)); }, "invalid"},
        {"XYZ mode with zeros", [&] { return valid(xyzZero); }, "valid"},
        {"XYZ mode, nothing set", [&] { return valid(notSet); }, "invalid"},
        {"cleared", [&] { return valid(cleared) + ' ' + Number(cleared.GetLatitude()); }, "invalid 0"},
        {"Compare equal latitudes", [&] { return std::to_string(Vienna().Compare(Position(48.2, 10, 5))); }, "0"},
        {"Compare", [&] { return std::to_string(Vienna().Compare(Position(47, 10, 5))); }, "1"},
        {"Compare with invalid", [&] { return std::to_string(Vienna().Compare(Position(47, 10, 0))); }, "0"},
        {"GetAsDMS", [&] { return wstring2string(Vienna().GetAsDMS()); },
         "48° 12' 0.000\"    16° 22' 12.000\"   180.00m"},
        {"GetAsDMS invalid", [&] { return wstring2string(cleared.GetAsDMS()); }, " - "},
        // Seconds that round to 60 carry into the minute; negative angles are negative wholes.
        {"GetAsDMS carried and negative", [&] { return wstring2string(Position(10.2, -10.5, 180).GetAsDMS()); },
         "10° 12' 0.000\"    -10° 30' 0.000\"   180.00m"},
        {"GetAsDMS carried into the degree, negative below one",
         [&] { return wstring2string(Position(-0.5, 10.99999999999, 180).GetAsDMS()); },
         "-0° 30' 0.000\"    11° 0' 0.000\"   180.00m"},
        {"DegMinSec::Text rounds to the shown thousandth",
         [&] { return wstring2string(DegMinSec::Text(-47.1234567) + L" " + DegMinSec::Text(-1e-12)); },
         "-47° 7' 24.444\" 0° 0' 0.000\""},
        {"mode 0", [&] { return inMode(0, false, Vienna()); }, "false 48.200 16.370 180.000 'GPS'"},
        {"mode 1", [&] { return inMode(1, false, Vienna()); },
         "true " + utm + " '33n " + utm + " m'"},
        {"mode 2", [&] { return inMode(2, false, Vienna()); }, "true 1799.145 39437.153 180.000 '33UXP0179914539437153'"},
        {"mode 3 disabled", [&] { return inMode(3, false, Vienna()); }, "false 1.000 2.000 3.000 'alt'"},
        {"mode 3", [&] { return inMode(3, true, Vienna()); },
         "true " + gk + " '" + gk + " m'"},
        {"mode 4", [&] { return inMode(4, false, swapped); },
         "true " + utm + " '33n " + utm + " m'"},
        {"mode 6 disabled", [&] { return inMode(6, false, swapped); }, "false 1.000 2.000 3.000 'alt'"},
        {"mode 6", [&] { return inMode(6, true, swapped); },
         "true " + gk + " '" + gk + " m'"},
        {"mode 7", [&] { return inMode(7, false, Vienna()); },
         "true " + utm + " '33n " + utm + " m'"},
        {"mode 8", [&] { return inMode(8, true, Vienna()); }, "false 1.000 2.000 3.000 'alt'"},
        {"mode 4, latitude 120 after the exchange", [&] { return inMode(4, false, far); }, "false 1.000 2.000 3.000 'alt'"},
        {"XYZ mode", [&] { return inMode(1, false, xyzZero); }, "true 0.000 0.000 0.000 'alt'"},
        {"invalid", [&] { return inMode(1, false, cleared); }, "false 1.000 2.000 3.000 'alt'"},
        {"point of mode 0", [&] { return asPoint(KaGPSPosition::DatumGPS, false, Vienna()); },
         "id 0 48.200 16.370 180.000 ''"},
        {"point of mode 1", [&] { return asPoint(KaGPSPosition::DatumUTM, false, Vienna()); },
         "id 0 " + utm + " ''"},
        {"point of mode 4", [&] { return asPoint(KaGPSPosition::DatumUTMSwapped, false, swapped); },
         "id 0 " + utm + " '33n " + utm + " m'"},
        {"point of mode 3 disabled", [&] { return asPoint(KaGPSPosition::DatumGaussKrueger, false, Vienna()); },
         "id 0 0.000 0.000 0.000 ''"},
        {"point of mode 9", [&] { return asPoint(static_cast<KaGPSPosition::DatumMode>(9), true, Vienna()); },
         "id 0 0.000 0.000 0.000 ''"},
        {"point of an invalid position", [&] { return asPoint(KaGPSPosition::DatumUTM, false, cleared); },
         "id 0 0.000 0.000 0.000 ''"},
        {"GetDefault(0)", [&] { return wstring2string(KaGKSettings::GetDefault(0)); },
         "Österreich M28 10° 20' 150000 -5000000 "},
        {"GetDefault(2)", [&] { return wstring2string(KaGKSettings::GetDefault(2)); },
         "Österreich M34 16° 20' 750000 -5000000 "},
        {"GetDefault(3)", [&] { return wstring2string(KaGKSettings::GetDefault(3)); }, ""},
        {"GetDefault(-1)", [&] { return wstring2string(KaGKSettings::GetDefault(-1)); }, ""},
        {"SetToDefault(-1)",
         [&] {
             KaGKSettings s;
             // A marker value: it must survive, because a rejected index changes nothing.
             s.degrees = 7;
             return std::string(s.SetToDefault(-1) ? "true " : "false ") + std::to_string(s.degrees);
         },
         "false 7"},
        {"SetToDefault(1)",
         [&] {
             KaGKSettings s;
             // Must be overwritten with 0 by the default, whereas the enabled flag set next has to
             // be kept.
             s.seconds = 5;
             s.enabled = true;
             const bool ok = s.SetToDefault(1);
             return std::string(ok ? "true " : "false ") + std::to_string(s.degrees) + ' ' + std::to_string(s.minutes)
                    + ' ' + Number(s.seconds) + ' ' + Millimetres(s.falseEasting) + ' ' + Millimetres(s.falseNorthing)
                    + (s.enabled ? " enabled" : "");
         },
         "true 13 20 0 450000.000 -5000000.000 enabled"},
    };
    // This is the number of defaults, not the last index: 0 to 2 are valid and 3 gives an empty
    // text.
    EXPECT_EQ(KaGKSettings::GetMaxDefault(), 3);
    for (const auto& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.what;
    // Checked after the loop, so a case that switched the locale on the way would be noticed.
    EXPECT_EQ(std::string(std::localeconv()->decimal_point), ",") << "the cases ran under the German locale";
}

TEST(KaGPSPosition, ProcessWideStartValues)
{
    // Nothing in this program changes them for good; each test restores what it changes.
    EXPECT_EQ(KaGPSPosition::GetDatumMode(), KaGPSPosition::DatumUTM);
    const KaGKSettings& gk = KaGKSettings::Get();
    EXPECT_FALSE(gk.enabled);
    // No default is loaded at the start; the meridian stays 0 until SetToDefault or the caller
    // fills it in.
    EXPECT_EQ(gk.degrees, 0);
    EXPECT_EQ(gk.falseEasting, 0);
}

} // namespace
