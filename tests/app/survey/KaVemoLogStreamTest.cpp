/*
 * Pins the text that KaVemoLogStream puts into a log, from a single formatted measurement line up
 * to a file that several streams wrote in turn. Two helpers build zeroed records, and the tests
 * compare the result character by character, trailing blanks included. The decimal mark has to
 * stay a point while the list separator follows the user's locale, so the tests that depend on a
 * locale set it themselves. Tests that read a file back first let its streams go out of scope.
 */
#include "app/survey/KaVemoLogStream.h"

#include "core/util/KaCLocale.h"
#include "tests/app/survey/SurveyTestSupport.h"
#include "tests/support/FixedLocalTime.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using namespace survey_test;

// Zeroing the whole record keeps a field that a case leaves out from holding a random value. The
// flags then decide which fields are printed, whatever the other members hold.
MeasurementRecord Record(std::uint32_t flags)
{
    MeasurementRecord record;
    std::memset(&record, 0, sizeof record);
    record.flags = flags;
    return record;
}

// Point 1001 read at 123.456 gon, zenith 99.1234 gon, 12.3456 m.
MeasurementRecord AnglesAndDistance()
{
    MeasurementRecord record = Record(0x0F);
    record.pointNumber = 1001;
    // The record carries Hz as the driver delivers it, 5π/2 (500 gon) minus the reading, so the
    // formatted line comes back to 123.4560.
    record.hz = 5 * kPi / 2 - 123.456 * kGon;
    record.v = 99.1234 * kGon;
    record.slopeDistance = 12.3456;
    return record;
}

MeasurementRecord EveryField()
{
    MeasurementRecord record = Record(0xFF);
    record.pointNumber = 7;
    record.hz = 5 * kPi / 2;
    record.v = kPi / 2;
    record.slopeDistance = 5;
    record.code1 = 2;
    record.code2 = 3;
    record.reflectorHeight = 1.3;
    record.instrumentHeight = 1.55;
    return record;
}

TEST(KaVemoLogStream, MeasurementLinesHaveEightFieldsWithTheSeparator)
{
    // The point number is set but its flag is not, so the first field must stay empty. The reading
    // is 500 - 63.6620 = 436.3380 gon, more than a full turn of 400 gon, and is printed like that.
    MeasurementRecord hzOnly = Record(0x02);
    hzOnly.hz = 1.0;
    hzOnly.pointNumber = 5;
    struct Case {
        const char* what;
        MeasurementRecord record;
        const char* separator;
        const char* line;
    } cases[] = {
        {"angles and distance", AnglesAndDistance(), ";", "1001     ;123.4560 ;99.1234 ;12.3456 ;;;;"},
        {"every field", EveryField(), ";", "7        ;0.0000 ;100.0000 ;5.0000 ;2        ;3        ;1.3000 ;1.5500 "},
        {"comma", AnglesAndDistance(), ",", "1001     ,123.4560 ,99.1234 ,12.3456 ,,,,"},
        {"the reading is not reduced", hzOnly, ";", ";436.3380 ;;;;;;"},
        {"no flags", Record(0), ";", ";;;;;;;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KaVemoLogStream::FormatMeasurementLogLine(c.record, c.separator), c.line) << c.what;
}

TEST(KaVemoLogStream, MeasurementLinesKeepTheDecimalPointUnderAGermanLocale)
{
    const KaCLocale german(LC_NUMERIC, "de_DE.UTF-8");
    // strtod takes the comma as decimal mark only if the German locale is in force. Under the C
    // locale it stops after "1", and the test is skipped instead of passing without having proved
    // anything.
    if (std::strtod("1,5", nullptr) != 1.5)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is missing";
    EXPECT_EQ(KaVemoLogStream::FormatMeasurementLogLine(AnglesAndDistance(), ";"),
              "1001     ;123.4560 ;99.1234 ;12.3456 ;;;;");
}

TEST(KaVemoLogStream, ListSeparatorFollowsTheUsersNumberFormat)
{
    struct Case {
        const char* locale;
        // A locale that the system does not know falls back to the semicolon.
        const char* separator;
    } cases[] = {{"de_DE.UTF-8", ";"}, {"C", ","}, {"xx_NOWHERE.UTF-8", ";"}};
    for (const Case& c : cases) {
        const ScopedEnvironment environment("LC_ALL", c.locale);
        EXPECT_EQ(GetListSeparator(), c.separator) << c.locale;
    }
}

TEST(KaVemoLogStream, EveryMeasurementAppendsALine)
{
    const ScopedTempFolder folder;
    const ScopedEnvironment environment("LC_ALL", "de_DE.UTF-8");
    for (const MeasurementRecord& record : {AnglesAndDistance(), EveryField()}) {
        // Each record gets a new stream on the same path, so the second opening must append and
        // not truncate the first line.
        KaVemoLogStream log;
        log.OpenMeasurementLog(folder.WidePath("measurements.csv"));
        EXPECT_TRUE(log.WriteMeasurementLogLine(record));
    }
    EXPECT_EQ(ReadFile(folder.Path("measurements.csv")),
              "1001     ;123.4560 ;99.1234 ;12.3456 ;;;;\n"
              "7        ;0.0000 ;100.0000 ;5.0000 ;2        ;3        ;1.3000 ;1.5500 \n");
}

TEST(KaVemoLogStream, AReportFollowsTheMeasurementLinesDirectly)
{
    const ScopedTempFolder folder;
    const FixedLocalTime clock(2026, 3, 5, 7, 8, 9);
    const ScopedEnvironment environment("LC_ALL", "C");
    {
        KaVemoLogStream log;
        log.OpenMeasurementLog(folder.WidePath("project.log"));
        log.WriteMeasurementLogLine(AnglesAndDistance());
    }
    {
        KaVemoLogStream log;
        log.OpenMeasurementLog(folder.WidePath("project.log"));
        // The header ends without a line break, which is why the caller writes one. A null title
        // or comment leaves a bare "//  ".
        log.WriteLogHeader("Titel");
        log.WriteEndOfLine();
        log.WriteLogComment(nullptr);
        log.WriteEndOfLine();
        log.WriteLogHeader(nullptr);
    }
    EXPECT_EQ(ReadFile(folder.Path("project.log")), "1001     ,123.4560 ,99.1234 ,12.3456 ,,,,\n" +
                                                        std::string(132, '/') +
                                                        "\n//  Thu Mar  5 07:08:09 2026\n//  Titel\n//  \n" +
                                                        std::string(132, '/') +
                                                        "\n//  Thu Mar  5 07:08:09 2026\n//  ");
}

TEST(KaVemoLogStream, AFileThatCannotBeOpenedGetsNothing)
{
    const ScopedTempFolder folder;
    KaVemoLogStream log;
    log.OpenMeasurementLog(folder.WidePath("missing/measurements.csv"));
    EXPECT_FALSE(log.good());
    // The result is true although nothing was written; only good() tells that the file did not
    // open.
    EXPECT_TRUE(log.WriteMeasurementLogLine(AnglesAndDistance()));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("missing")));
}

} // namespace
