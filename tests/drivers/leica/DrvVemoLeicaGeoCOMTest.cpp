/*
 * Checks the Leica driver through the functions its module exports: the requests it hands out, the
 * records it makes from replies and GSI lines, and the settings it keeps. The fixture loads the
 * module over a temporary registry and wraps the two main calls, Command for requests and Convert
 * for incoming text. Both work on state inside the module: a measurement request holds a number
 * until its reply is converted, so the number expected in a request depends on the calls before
 * it. Return codes leave another way, as messages posted to ReportWindow.
 */
#include "core/util/KaClock.h"
#include "drivers/common/CRegistry.h"
#include "drivers/common/KaVemoModule.h"
#include "tests/support/DriverTestValues.h"
#include "tests/support/RecordingDispatcher.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/TempRegistry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const wchar_t* kKey = L"Software\\Dravenko\\KaVemoV9\\Drivers\\LeicaGeoCom";

// A window that records the driver's reports, named to the driver with command 9; the reports arrive when the
// dispatcher delivers them.
class ReportWindow {
public:
    // The handler copies the text behind lParam into reports, so the list owns what the test
    // compares later. Other messages are ignored, yet all are answered with 1. The window exists
    // before its handle is given to the driver.
    explicit ReportWindow(KaVemoModule& driver)
        : m_window(kaplat::Windows::Create([this](uint32_t message, kaplat::WParam, kaplat::LParam lParam) {
            if (message == 0x400 + 123)
                reports.push_back(*reinterpret_cast<const std::wstring*>(lParam));
            return kaplat::LParam(1);
        }))
    {
        EXPECT_EQ(std::string(driver.GetControlCmd()(vemo::kReportWindow, m_window)), "");
    }
    ~ReportWindow() { kaplat::Windows::Destroy(m_window); }
    // A copy would destroy the same window twice, and the handler holds the address of this very
    // object.
    ReportWindow(const ReportWindow&) = delete;
    ReportWindow& operator=(const ReportWindow&) = delete;

    // Members are built in this order, so the dispatcher and the list exist before the window
    // whose handler fills the list.
    testsupport::RecordingDispatcher dispatcher;
    std::vector<std::wstring> reports;

private:
    kaplat::WindowHandle m_window;
};

class LeicaDriver : public ::testing::Test {
protected:
    // Loading is done here and not in a constructor because ASSERT needs a function returning
    // void; when it fails, GoogleTest does not run the test body.
    void SetUp() override { ASSERT_TRUE(driver.Load(LEICA_DRIVER)) << driver.Error(); }
    // The result is not checked: one of the tests has already unloaded the driver itself when this
    // runs.
    void TearDown() override { driver.Unload(); }

    // Turns a null answer into nullopt, so that tests can tell a refused command from an accepted
    // one with nothing to send, which answers with an empty text.
    std::optional<std::string> Command(uint32_t type, void* param = nullptr)
    {
        const char* text = driver.GetControlCmd()(type, param);
        return text ? std::optional<std::string>(text) : std::nullopt;
    }

    // The driver gets the two rates as one array, horizontal first. They are shares of the top
    // speed: 1 is sent as 0.79 and 0.5 as 0.395.
    std::optional<std::string> Move(double horizontal, double vertical)
    {
        double rates[2] = {horizontal, vertical};
        return Command(vemo::kMoveRelative, rates);
    }

    // The result lands in the member record, which the next call uses again. Without an offset
    // each call starts at the beginning of its text; with one, the driver moves it forward so that
    // the following call can go on from there.
    int32_t Convert(const std::string& text, int32_t* offset = nullptr)
    {
        int32_t start = 0;
        return driver.Convert()(text.c_str(), &record, -1, offset ? offset : &start);
    }

    // Has to stay above the driver, so that the registry outlives the module that saves its
    // settings there.
    kasotest::TempRegistry reg;
    KaVemoModule driver;
    MeasurementRecord record;
};

// The number before the colon is the transaction. As no reply is converted here, it runs from 1 to
// 6 over all request types and then starts again at 1, which makes the order of these calls part
// of the expectation. Commands with an empty answer use up no number.
TEST_F(LeicaDriver, RequestTextOfEveryCommandType)
{
    int32_t on = 1, off = 0;
    double position[2] = {100, 100};
    EXPECT_EQ(Command(vemo::kInitialise), "");
    EXPECT_EQ(Command(vemo::kAcknowledge), "");
    EXPECT_EQ(Command(vemo::kLaser, &on), "%R1Q,1004,1:1\r\n");
    EXPECT_EQ(Command(vemo::kLaser, &off), "%R1Q,1004,2:0\r\n");
    // Positions come in gon and go out in radians: 100 gon is 100 * pi / 200, or 1.570796.
    EXPECT_EQ(Command(vemo::kPositionAbsolute, position), "%R1Q,9027,3:1.570796,1.570796,0,0,0\r\n");
    EXPECT_EQ(Command(vemo::kMeasureAngles), "%R1Q,17017,4:1\r\n");
    EXPECT_EQ(Command(vemo::kMeasureDistance), "%R1Q,17017,5:2\r\n");
    EXPECT_EQ(Command(vemo::kMeasureAll), "%R1Q,17017,6:2\r\n");
    EXPECT_EQ(Command(vemo::kSearchTarget), "%R1Q,9051,1:1,1\r\n");
    // Switching the lock on takes two requests in one text, so it uses up the numbers 2 and 3 and
    // the next command gets 4.
    EXPECT_EQ(Command(vemo::kTargetLock, &on), "%R1Q,18007,2:1\r\n%R1Q,9013,3:\r\n");
    EXPECT_EQ(Command(vemo::kTargetLock, &off), "%R1Q,18007,4:0\r\n");
    // A missing parameter counts as off here, whereas the laser and both movement commands answer
    // null without theirs, as the last loop checks.
    EXPECT_EQ(Command(vemo::kTargetLock), "%R1Q,18007,5:0\r\n");
    EXPECT_EQ(Command(vemo::kReportWindow), "");
    const std::string banner = Command(vemo::kVersionBanner).value_or("");
    EXPECT_EQ(banner.rfind("DrvVemoLeica [LEICA-GeoCOM] Version 1.0.0 ", 0), 0u) << banner;
    EXPECT_EQ(banner.back(), '.');
    // An unknown type answers null, not an empty text.
    for (uint32_t type : {11u, 100u, 10000u})
        EXPECT_EQ(Command(type), std::nullopt) << type;
    for (uint32_t type : {vemo::kLaser, vemo::kPositionAbsolute, vemo::kMoveRelative})
        EXPECT_EQ(Command(type), std::nullopt) << type;
}

TEST_F(LeicaDriver, JoystickStartsStopsAndThrottlesSpeedChanges)
{
    auto now = KaClock::Now();
    // The source reads the local variable by reference, so each addition to it below moves the
    // driver's time by exactly that much and the test never waits.
    const testsupport::ScopedGlobal clock(&KaClock::SetSource, KaClock::Source([&now] { return now; }));
    EXPECT_EQ(Move(0, 0), "%R1Q,6002,1:0\r\n%R1Q,6001,2:2\r\n");
    EXPECT_EQ(Move(0.5, 0), "%R1Q,6001,3:1\r\n%R1Q,6004,4:0.39500,0.00000\r\n");
    // The same speed again, with no time gone by, sends nothing.
    EXPECT_EQ(Move(0.5, 0), "");
    now += std::chrono::milliseconds(100);
    // A changed speed is held back for a while after the last one sent. It is still held at 100 ms
    // and at 250 ms and goes out at 350 ms. The held-back calls do not restart the wait, or the
    // third would come just 100 ms after the second and be held too.
    EXPECT_EQ(Move(1, -1), "");
    now += std::chrono::milliseconds(150);
    EXPECT_EQ(Move(1, -1), "");
    now += std::chrono::milliseconds(100);
    EXPECT_EQ(Move(1, -1), "%R1Q,6004,5:0.79000,-0.79000\r\n");
    // A pause of more than a day still counts as a long one.
    now += std::chrono::hours(30);
    EXPECT_EQ(Move(-0.25, 1), "%R1Q,6004,6:-0.19750,0.79000\r\n");
    // The clock has not moved since the last speed was sent, so a stop is not subject to the wait.
    EXPECT_EQ(Move(0, 0), "%R1Q,6002,1:0\r\n%R1Q,6001,2:2\r\n");
    // A new motion starts the controller again and sends its speed at once.
    EXPECT_EQ(Move(0, 0.1), "%R1Q,6001,3:1\r\n%R1Q,6004,4:0.00000,0.07900\r\n");
}

TEST_F(LeicaDriver, MeasurementReplyBecomesARecordAndReturnCodesGoToTheReportWindow)
{
    ReportWindow window(driver);
    std::vector<std::wstring>& reports = window.reports;

    EXPECT_EQ(Command(vemo::kMeasureAll), "%R1Q,17017,1:2\r\n");
    EXPECT_EQ(Convert("%R1P,0,1:0,0.5,1.5,12.345,2\r\n"), vemo::kConverted);
    // The flags are bits: 0x02 is Hz, 0x04 is V and 0x08 is the slope distance, so 0x0E means that
    // all three values are present.
    EXPECT_EQ(record.flags, 0x0Eu | vemo::kAnswersRequest);
    // The record's Hz runs against the instrument's reading: the reading is subtracted from the Hz
    // that belongs to reading zero.
    EXPECT_DOUBLE_EQ(double(record.hz), testsupport::kHzOfReadingZero - 0.5);
    EXPECT_DOUBLE_EQ(double(record.slopeDistance), 12.345);
    EXPECT_EQ(Command(vemo::kAcknowledge), "");

    // The reply above has freed number 1, so the new request gets it again.
    EXPECT_EQ(Command(vemo::kMeasureAll), "%R1Q,17017,1:2\r\n");
    // Code 1285 vouches for the angles alone, so the flags drop to 0x06 and the distance of 0 is
    // left out without being refused.
    EXPECT_EQ(Convert("%R1P,0,1:1285,0.5,1.5,0,2\r\n"), vemo::kConverted);
    EXPECT_EQ(record.flags, 0x06u | vemo::kAnswersRequest);
    // Neither of these replies carries a value, so both give 0. Code 1798 brings no report, while
    // the unknown code 4711 is reported by its number.
    EXPECT_EQ(Convert("%R1P,0,0:1798\r\n"), 0);
    EXPECT_EQ(Convert("%R1P,0,0:4711\r\n"), 0);
    EXPECT_TRUE(reports.empty()); // posted, not sent
    window.dispatcher.DeliverAll();
    EXPECT_EQ(reports, (std::vector<std::wstring>{L"TMC_ANGLE_OK - Warning: only angle measurement valid",
                                                  L"4711 - Unknown RC code"}));
}

// A measurement reply keeps only the values its codes and its values vouch for: warnings keep them all,
// three codes the angles alone, every error and every communication error none (their codes are reported).
// An impossible or unreadable value is dropped and told, the others are kept; a reply that holds no
// measurement is told with what it held.
TEST_F(LeicaDriver, AMeasurementReplyKeepsWhatItsCodesAndValuesVouchFor)
{
    const std::string good = "0.5,1.5,12.345,2";
    // The rows fix the limits on both sides. A distance has to be above 0 and at most 20000: 20000
    // is kept, 20000.001 refused. Hz and V may reach a full turn, 6.283185307179586, but not 6.3,
    // and V may not be negative.
    const struct {
        const char* what;
        int communication;
        int rpc;
        // The distance mode decides whether a distance is expected: with mode 1 a distance of 0 is
        // no error, with mode 2 it is refused. Mode 0 means that nothing was measured.
        std::string values; // Hz, V, slope distance, distance mode
        uint32_t kept;      // value flags
        uint32_t refused;   // refusedFields
        // A value that is no finite number is quoted with its name, such as "SD inf", while a
        // finite but impossible one just sets its bit in refused. A reply without a measurement is
        // quoted whole, or as "-" when it held nothing.
        const char* told;   // refusedText; the record is refused when this or refused is not empty
    } cases[] = {
        {"RC_OK", 0, 0, good, 0x0E, 0, ""},
        {"TMC_NO_FULL_CORRECTION, a warning", 0, 1283, good, 0x0E, 0, ""},
        {"TMC_ACCURACY_GUARANTEE, an information", 0, 1284, good, 0x0E, 0, ""},
        {"TMC_ANGLE_OK", 0, 1285, good, 0x06, 0, ""},
        {"TMC_ANGLE_NO_FULL_CORRECTION", 0, 1288, good, 0x06, 0, ""},
        {"TMC_ANGLE_ACCURACY_GUARANTEE", 0, 1289, good, 0x06, 0, ""},
        {"TMC_ANGLE_ERROR", 0, 1290, good, 0, 0, ""},
        {"TMC_DIST_PPM", 0, 1291, good, 0, 0, ""},
        {"TMC_DIST_ERROR with a distance of 18 m", 0, 1292, "0.5,1.5,18,2", 0, 0, ""},
        {"TMC_BUSY", 0, 1293, good, 0, 0, ""},
        {"TMC_SIGNAL_ERROR", 0, 1294, good, 0, 0, ""},
        {"AUT_RC_NO_TARGET", 0, 8710, good, 0, 0, ""},
        {"RC_ABORT", 0, 8, good, 0, 0, ""},
        {"communication code 3", 3, 0, good, 0, 0, ""},
        {"RC_COM_TIMEDOUT", 3077, 0, good, 0, 0, ""},
        {"RC_UNDEFINED as communication code", 1, 0, good, 0, 0, ""},
        {"RC_UNDEFINED as return code", 0, 1, good, 0, 0, ""},
        {"a distance of -5 m", 0, 0, "0.5,1.5,-5,2", 0x06, vemo::kHasSlopeDistance, ""},
        {"a distance of 0", 0, 0, "0.5,1.5,0,2", 0x06, vemo::kHasSlopeDistance, ""},
        {"a distance of 1e300 m", 0, 0, "0.5,1.5,1e300,2", 0x06, vemo::kHasSlopeDistance, ""},
        {"a distance beyond any total station", 0, 0, "0.5,1.5,20000.001,2", 0x06, vemo::kHasSlopeDistance, ""},
        {"the longest distance", 0, 0, "0.5,1.5,20000,2", 0x0E, 0, ""},
        {"a distance that is no number", 0, 0, "0.5,1.5,inf,2", 0x06, vemo::kHasSlopeDistance, "SD inf"},
        {"V of 1e300 rad", 0, 0, "0.5,1e300,12.345,2", 0x0A, vemo::kHasV, ""},
        {"V below 0", 0, 0, "0.5,-0.001,12.345,2", 0x0A, vemo::kHasV, ""},
        {"V of a full turn", 0, 0, "0.5,6.283185307179586,12.345,2", 0x0E, 0, ""},
        {"V beyond a full turn, angles only", 0, 1285, "0.5,6.3,0,2", 0x02, vemo::kHasV, ""},
        {"Hz of 1e300 rad", 0, 0, "1e300,1.5,12.345,2", 0x0C, vemo::kHasHz, ""},
        {"Hz beyond a full turn", 0, 0, "6.3,1.5,12.345,2", 0x0C, vemo::kHasHz, ""},
        {"Hz of a full turn", 0, 0, "6.283185307179586,1.5,12.345,2", 0x0E, 0, ""},
        {"Hz of inf", 0, 0, "inf,1.5,12.345,2", 0x0C, vemo::kHasHz, "Hz inf"},
        {"Hz of nan", 0, 0, "nan,1.5,12.345,2", 0x0C, vemo::kHasHz, "Hz nan"},
        {"Hz of 1e300 rad, angles only", 0, 0, "1e300,1.5,0,1", 0x04, vemo::kHasHz, ""},
        {"a distance of -5 m with angles only", 0, 1285, "0.5,1.5,-5,2", 0x06, 0, ""},
        {"angles only asked for, distance 0", 0, 0, "0.5,1.5,0,1", 0x06, 0, ""},
        {"distance mode 0", 0, 0, "0.5,1.5,12.345,0", 0, 0, "0.5,1.5,12.345,0"},
        {"fewer than four values", 0, 0, "0.5,1.5,12.345", 0, 0, "0.5,1.5,12.345"},
        {"no value", 0, 0, "", 0, 0, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row sends its own request, because the reply built below carries transaction 1 and
        // has to find a request waiting under it.
        const std::string request = Command(vemo::kMeasureAll).value_or("");
        ASSERT_EQ(request.rfind("%R1Q,17017,1:", 0), 0u) << "every reply frees the one slot: " << request;
        // The comma belongs to the values: a row without any must give "%R1P,0,1:0", not a
        // trailing comma that would read as an empty value.
        const std::string values = c.values.empty() ? "" : "," + c.values;
        const int32_t result = Convert("%R1P," + std::to_string(c.communication) + ",1:" + std::to_string(c.rpc) +
                                       values + "\r\n");
        // One kept value is enough for kConverted. With none the result is 0, yet the flags still
        // say that the request was answered.
        EXPECT_EQ(result, c.kept ? vemo::kConverted : 0);
        const bool refused = c.refused != 0 || *c.told != '\0';
        const uint32_t answered = vemo::kAnswersRequest | (refused ? vemo::kRefused : 0u);
        EXPECT_EQ(record.flags, c.kept | answered);
        EXPECT_EQ(record.refusedFields, c.refused);
        EXPECT_STREQ(record.refusedText, c.told);
        // Rows with another Hz, such as the full turn, are checked by their flags alone.
        if ((c.kept & vemo::kHasHz) && c.values.starts_with("0.5,")) {
            EXPECT_DOUBLE_EQ(double(record.hz), testsupport::kHzOfReadingZero - 0.5);
        }
        if (c.kept & vemo::kHasSlopeDistance) {
            EXPECT_GT(double(record.slopeDistance), 0);
        }
    }
}

// A request the program gave up is answered late: the reply is known by its transaction, holds no value and
// is not reported; the request sent after it gets its own answer.
TEST_F(LeicaDriver, TheReplyToAGivenUpRequestIsLateAndTheNextRequestIsAnswered)
{
    ReportWindow window(driver);
    std::vector<std::wstring>& reports = window.reports;
    int32_t on = 1;
    EXPECT_EQ(Command(vemo::kMeasureAll), "%R1Q,17017,1:2\r\n");
    EXPECT_EQ(Command(vemo::kLaser, &on), "%R1Q,1004,2:1\r\n");
    // Giving up concerns the measurement and not the laser request, as the replies below show.
    EXPECT_EQ(Command(vemo::kGiveUpRequests), "");
    EXPECT_EQ(Command(vemo::kMeasureAll), "%R1Q,17017,3:2\r\n") << "the given-up request keeps its slot";

    // The values 0.7 and 18 differ from those of the reply that follows, so a mix-up would show.
    // Code 1292 would normally be reported.
    EXPECT_EQ(Convert("%R1P,0,1:1292,0.7,1.5,18,2\r\n"), 0);
    EXPECT_EQ(record.flags, uint32_t(vemo::kLateAnswer));
    EXPECT_EQ(Convert("%R1P,0,2:0\r\n"), 0) << "the laser was not given up";
    // The laser reply is an ordinary one without values, so it carries neither the late mark nor
    // the mark of an answered measurement.
    EXPECT_EQ(record.flags, 0u);
    EXPECT_EQ(Convert("%R1P,0,3:0,0.5,1.5,12.345,2\r\n"), vemo::kConverted);
    EXPECT_EQ(record.flags, 0x0Eu | vemo::kAnswersRequest);
    EXPECT_DOUBLE_EQ(double(record.hz), testsupport::kHzOfReadingZero - 0.5);
    // The late reply was taken once: the same text again is no answer of anything.
    EXPECT_EQ(Convert("%R1P,0,1:0,0.7,1.5,18,2\r\n"), 0);
    EXPECT_EQ(record.flags, 0u);
    EXPECT_EQ(Command(vemo::kMeasureAll), "%R1Q,17017,1:2\r\n");
    // Reports are posted, so the queue has to be emptied first; before that, an empty list would
    // prove nothing.
    window.dispatcher.DeliverAll();
    EXPECT_TRUE(reports.empty()) << "the late reply's error is not reported";
}

// Six measurements given up, one after the other: the seventh request shares the first one's identifier,
// and the first one's late answer (another target, 18 m) is known as late, not taken as the new answer.
TEST_F(LeicaDriver, ALateAnswerIsNotTakenForANewRequestOfTheSameIdentifier)
{
    // Six requests use up all the numbers, and giving them up does not free them. The seventh
    // therefore has to share number 1 with the oldest one.
    for (int id = 1; id <= 6; ++id) {
        EXPECT_EQ(Command(vemo::kMeasureAll), "%R1Q,17017," + std::to_string(id) + ":2\r\n");
        EXPECT_EQ(Command(vemo::kGiveUpRequests), "");
    }
    EXPECT_EQ(Command(vemo::kMeasureAll), "%R1Q,17017,1:2\r\n");
    // Two requests now wait under number 1, and the first reply is matched to the older, given-up
    // one. The next reply with that number then belongs to the new request.
    EXPECT_EQ(Convert("%R1P,0,1:0,0.7,1.5,18,2\r\n"), 0);
    EXPECT_EQ(record.flags, uint32_t(vemo::kLateAnswer));
    EXPECT_EQ(Convert("%R1P,0,1:0,0.5,1.5,12.345,2\r\n"), vemo::kConverted);
    EXPECT_EQ(record.flags, 0x0Eu | vemo::kAnswersRequest);
    EXPECT_DOUBLE_EQ(double(record.slopeDistance), 12.345);
    EXPECT_EQ(Command(vemo::kMeasureAll), "%R1Q,17017,1:2\r\n") << "the old requests it overtook are done";
}

TEST_F(LeicaDriver, AReportStillQueuedWhenTheDriverIsUnloadedIsDelivered)
{
    ReportWindow window(driver);
    std::vector<std::wstring>& reports = window.reports;
    EXPECT_EQ(Convert("%R1P,0,0:4711\r\n"), 0);
    // The message carries a pointer to its text, so that text has to outlive the module that
    // posted it.
    ASSERT_TRUE(driver.Unload());
    window.dispatcher.DeliverAll();
    EXPECT_EQ(reports, std::vector<std::wstring>{L"4711 - Unknown RC code"});
}

TEST_F(LeicaDriver, GsiRecordsFromTheInstrumentAreAcknowledged)
{
    EXPECT_EQ(Convert("110001+00000123 21.322+12345678 22.322+09000000 31..00+00012345 \r"), vemo::kConverted);
    // Bit 0x01 is the point number, so 0x0F stands for a point with Hz, V and slope distance.
    EXPECT_EQ(record.flags, 0x0Fu);
    EXPECT_EQ(Command(vemo::kAcknowledge), "?\n\r");
    // The leading asterisk announces GSI-16, with sixteen digits in each word. This record has no
    // distance word, which leaves 0x07.
    EXPECT_EQ(Convert("*110001+0000000000000124 21.322+0000000012345678 22.322+0000000009000000 \r"),
              vemo::kConverted);
    EXPECT_EQ(record.flags, 0x07u);
    EXPECT_EQ(record.pointNumber, 124);
    // The acknowledge follows the kind of data converted last: after a GeoCOM reply there is
    // nothing to acknowledge, so the text is empty again.
    EXPECT_EQ(Convert("%R1P,0,0:0\r\n"), 0);
    EXPECT_EQ(Command(vemo::kAcknowledge), "");
}

// GSI records as Leica instruments send them (GSI-8 and GSI-16, word 11 the point, 21 Hz, 22 V, 31 the slope
// distance, 87 the reflector height): every digit and the sign count in every unit; an impossible value is
// dropped and named, the possible ones are kept, and a record left without a measured value gives no point.
TEST_F(LeicaDriver, GsiRecordsKeepEveryDigitAndSignAndDropOnlyImpossibleValues)
{
    constexpr double kPi = std::numbers::pi;
    // A full turn is 400 gon.
    const double gon = kPi / 200;
    const struct {
        const char* what;
        // The digit before the sign gives the unit. For angles, 2 is gon, 3 degrees, 4 DMS and 5
        // mil: 21.322+12345678 is 123.45678 gon. For distances, 0 is mm, 1 is 1/1000 ft, 6 is 1/10
        // mm, 7 is 1/10000 ft and 8 is 1/100 mm: 31..01+00010000 is 10 ft, or 3.048 m.
        const char* text;
        int32_t result;
        // The reflector height adds bit 0x40, so 0x4F is a complete record. It does not count as a
        // measured value: the last row has a valid height and still gives no point.
        uint32_t kept;    // value flags
        uint32_t refused; // refusedFields
        // Where a value is not kept, its column holds 0 and is not compared.
        double hzReading, v, distance, reflector; // radians and metres, where kept
    } cases[] = {
        {"GSI-8 in gon and mm", "110001+00000017 21.322+12345678 22.322+09000000 31..00+00012345 87..10+00001500 ",
         vemo::kConverted, 0x4F, 0, 123.45678 * gon, 90 * gon, 12.345, 1.5},
        {"a reflector height of -1.5 m, GSI-8", "110002+00000018 21.322+10000000 22.322+10000000 31..00+00012345 "
         "87..10-00001500 ", vemo::kConverted, 0x4F, 0, 100 * gon, 100 * gon, 12.345, -1.5},
        {"a reflector height of -1.5 m, GSI-16", "*110003+0000000000000019 21.322+0000000010000000 "
         "22.322+0000000010000000 31..06+0000000000123450 87..10-0000000000001500 ", vemo::kConverted, 0x4F, 0,
         100 * gon, 100 * gon, 12.345, -1.5},
        {"GSI-16 distance of 12 345.6789 m in 1/10 mm", "*110004+0000000000000020 21.322+0000000010000000 "
         "22.322+0000000010000000 31..06+0000000123456789 ", vemo::kConverted, 0x0F, 0, 100 * gon, 100 * gon,
         12345.6789, 0},
        {"GSI-16 distance of 10 005 m in mm", "*110005+0000000000000021 21.322+0000000010000000 "
         "22.322+0000000010000000 31..00+0000000010005000 ", vemo::kConverted, 0x0F, 0, 100 * gon, 100 * gon,
         10005.0, 0},
        {"degrees and feet", "110006+00000022 21.323+09000000 22.323+09000000 31..01+00010000 ",
         vemo::kConverted, 0x0F, 0, kPi / 2, kPi / 2, 3.048, 0},
        {"DMS and 1/10000 ft", "110007+00000023 21.324+04500000 22.324+09000000 31..07+00100000 ",
         vemo::kConverted, 0x0F, 0, kPi / 4, kPi / 2, 3.048, 0},
        {"mil and 1/100 mm", "110008+00000024 21.325+16000000 22.325+16000000 31..08+01234567 ",
         vemo::kConverted, 0x0F, 0, kPi / 2, kPi / 2, 12.34567, 0},
        {"a negative Hz within one turn", "110009+00000025 21.322-10000000 22.322+10000000 31..00+00012345 ",
         vemo::kConverted, 0x0F, 0, -100 * gon, 100 * gon, 12.345, 0},
        {"a distance of 0 keeps the angles", "110010+00000026 21.322+10000000 22.322+10000000 31..00+00000000 ",
         vemo::kConverted, 0x07, 0x08, 100 * gon, 100 * gon, 0, 0},
        {"a distance of -5 m keeps the angles", "110011+00000027 21.322+10000000 22.322+10000000 31..00-00005000 ",
         vemo::kConverted, 0x07, 0x08, 100 * gon, 100 * gon, 0, 0},
        {"a GSI-16 distance beyond reach", "*110012+0000000000000028 21.322+0000000010000000 "
         "31..00+0000000100005000 ", vemo::kConverted, 0x03, 0x08, 100 * gon, 0, 0, 0},
        {"Hz beyond one turn", "110013+00000029 21.322+0000040000001000 22.322+10000000 31..00+00012345 ",
         vemo::kConverted, 0x0D, 0x02, 0, 100 * gon, 12.345, 0},
        {"V below 0", "110014+00000030 21.322+10000000 22.322-10000000 ",
         vemo::kConverted, 0x03, 0x04, 100 * gon, 0, 0, 0},
        {"nothing measured left", "110015+00000031 31..00-00005000 87..10+00001500 ", 0, 0, 0x08, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Convert(c.text), c.result);
        // No kAnswersRequest is expected here, since these records come from the instrument
        // without a request.
        const uint32_t refusedFlag = c.refused ? uint32_t(vemo::kRefused) : 0u;
        EXPECT_EQ(record.flags, c.kept | refusedFlag);
        EXPECT_EQ(record.refusedFields, c.refused);
        if (c.kept & vemo::kHasHz) {
            // A negative reading raises the record's Hz: -100 gon gives the Hz of reading zero
            // plus pi / 2.
            EXPECT_NEAR(double(record.hz), testsupport::kHzOfReadingZero - c.hzReading, 1e-12);
        }
        if (c.kept & vemo::kHasV) {
            EXPECT_NEAR(double(record.v), c.v, 1e-12);
        }
        if (c.kept & vemo::kHasSlopeDistance) {
            // The finest unit in the table is 1/100 mm, or 1e-5 m, so this tolerance still catches
            // a lost digit.
            EXPECT_NEAR(double(record.slopeDistance), c.distance, 1e-9);
        }
        if (c.kept & vemo::kHasReflectorHeight) {
            EXPECT_DOUBLE_EQ(double(record.reflectorHeight), c.reflector);
        }
    }
}

TEST_F(LeicaDriver, RawDataFileIsReadRecordByRecordThroughTheOffset)
{
    // GSI-8 and GSI-16 lines are mixed in one file, so the format has to be recognised for each
    // record anew.
    const std::string file = "110001+00000001 21.322+10000000 22.322+10000000 31..00+00010000 \r\n"
                             "*110002+0000000000000002 21.322+0000000020000000 22.322+0000000010000000 \r\n"
                             "110003+00000003 21.322+30000000 87..10+00001500 \r\n";
    std::vector<MeasurementRecord> records;
    int32_t offset = 0;
    int32_t result = 0;
    // The result is a set of bits. kMoreRecords keeps the loop going and kConverted says whether
    // this call gave a record, so a record that comes without kMoreRecords is still collected.
    do {
        result = Convert(file, &offset);
        if (result & vemo::kConverted)
            records.push_back(record);
    } while (result & vemo::kMoreRecords);
    // The last line end has to be consumed as well.
    EXPECT_EQ(offset, int32_t(file.size()));
    ASSERT_EQ(records.size(), 3u);
    // 0x43 in the third record is point number, Hz and reflector height: 0x01 + 0x02 + 0x40.
    const std::pair<int32_t, uint32_t> expected[] = {{1, 0x0F}, {2, 0x07}, {3, 0x43}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].pointNumber, expected[i].first) << i;
        EXPECT_EQ(records[i].flags, expected[i].second) << i;
    }
    EXPECT_DOUBLE_EQ(double(records[2].reflectorHeight), 1.5);
}

TEST_F(LeicaDriver, DeviceInfoAndSettingsKeptInTheRegistry)
{
    DeviceInfo info{};
    ASSERT_EQ(driver.GetDeviceInfo()(&info), 0);
    EXPECT_EQ(info.capabilities, testsupport::kCapEverything & ~uint32_t(vemo::kCapReserved));
    EXPECT_EQ(info.terminator, '\r');
    // Unloading writes the settings; the 19 values counted below come from it.
    ASSERT_TRUE(driver.Unload());

    CRegistry registry;
    uint32_t values = 0;
    ASSERT_TRUE(registry.HasEntries(kKey, nullptr, &values));
    EXPECT_EQ(values, 19u);
    DeviceInfo stored{};
    // This is the one capability stored, yet the driver reports all of them after the reload. The
    // others therefore do not depend on the registry.
    stored.capabilities = vemo::kCapReserved;
    // Lengths are stored in mm and delivered in metres, so 5 becomes 0.005. The angle error is
    // divided by 1000 too, while the ppm value passes unchanged.
    stored.parallelOffset = 5;
    stored.absDistanceError = 3;
    stored.relDistanceErrorPpm = 2;
    stored.angleError = 1;
    ASSERT_TRUE(registry.SaveKey(kKey, L"DEVICEINFO", reinterpret_cast<const uint8_t*>(&stored), sizeof stored));
    // Longer than the driver keeps: the acknowledge is cut after 511 characters, so the escape at
    // the end is lost with the surplus letters.
    ASSERT_TRUE(registry.SaveKey(kKey, L"ACK", (std::wstring(600, L'A') + L"\\r").c_str()));
    ASSERT_TRUE(registry.SaveKey(kKey, L"TERMINATOR", L"\\n"));

    ASSERT_TRUE(driver.Load(LEICA_DRIVER)) << driver.Error();
    ASSERT_EQ(driver.GetDeviceInfo()(&info), 0);
    EXPECT_EQ(info.capabilities, testsupport::kCapEverything);
    EXPECT_DOUBLE_EQ(double(info.parallelOffset), 0.005);
    EXPECT_DOUBLE_EQ(double(info.absDistanceError), 0.003);
    EXPECT_DOUBLE_EQ(double(info.relDistanceErrorPpm), 2);
    EXPECT_DOUBLE_EQ(double(info.angleError), 0.001);
    EXPECT_EQ(info.terminator, '\n');
    // The acknowledge is empty until GSI data has been converted, so a record has to come first;
    // its result does not matter here.
    Convert("110001+00000001");
    EXPECT_EQ(Command(vemo::kAcknowledge), std::string(511, 'A'));
}

} // namespace
