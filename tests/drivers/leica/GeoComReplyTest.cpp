#include "drivers/leica/CGeoComFormater.h"
#include "drivers/leica/CGeoComInterpreter.h"
#include "drivers/leica/CGeoComReporter.h"
#include "drivers/leica/GeoComReply.h"
#include "tests/support/DriverTestValues.h"
#include "tests/support/RecordingDispatcher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(GeoComReply, TellsRepliesFromOtherText)
{
    const std::pair<const char*, bool> cases[] = {
        {"%R1P,0,3:0\r\n", true},
        {"ab%,:", true},
        {"%R1P", false},
        {"%,:", false},
        {"", false},
        {nullptr, false},
        {"a:b%c,d", false},
        {"%a:b,c", false},
        {"110001+00000123 21.322+12345678", false},
    };
    for (const auto& [text, reply] : cases)
        EXPECT_EQ(IsGeoComReply(text), reply) << (text ? text : "null");
}

struct ParseCase {
    const char* text;
    bool valid;
    int16_t communication;
    int32_t transaction;
    int16_t rpc;
    std::vector<std::string> values;
};

TEST(GeoComInterpreter, ParsesRepliesWithAndWithoutTransactionAndBehindANotification)
{
    const ParseCase cases[] = {
        {"%R1P,0,3:0,0.5,1.5,12.345,2\r\n", true, 0, 3, 0, {"0.5", "1.5", "12.345", "2\r\n"}},
        {"\n%R1P,0,0:1285,1,2\r\n", true, 0, 0, 1285, {"1", "2\r\n"}},
        {"%R1P,0:3077\r\n", false, 0, 0, 0, {}},
        {"%R1P,0:0,0.5,1.5\r\n", true, 0, 0, 0, {"0.5", "1.5\r\n"}},
        {"%R1P,65535,2:-1\r\n", true, -1, 2, -1, {}},
        {"%N1,7:1,%R1P,0,4:0,0.1,0.2,3.5,2", true, 0, 4, 0, {"0.1", "0.2", "3.5", "2"}},
        {"%N1,7:1,%R1Q,0,4:0", false, 0, 0, 0, {}},
        {"%N1,7:1,%R1P,0", false, 0, 0, 0, {}},
        {"%R1P,0\r\n", false, 0, 0, 0, {}},
        {"%R1Q,17017,3:2\r\n", false, 0, 0, 0, {}},
        {"R1P,0,3:0", false, 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        CGeoComInterpreter reply;
        EXPECT_EQ(reply.Parse(c.text), c.valid) << c.text;
        EXPECT_EQ(reply.IsValid(), c.valid) << c.text;
        if (!c.valid)
            continue;
        EXPECT_EQ(reply.CommunicationCode(), c.communication) << c.text;
        EXPECT_EQ(reply.TransactionId(), c.transaction) << c.text;
        EXPECT_EQ(reply.RpcCode(), c.rpc) << c.text;
        EXPECT_EQ(reply.Values(), c.values) << c.text;
    }
}

class ReplyToRecord : public ::testing::Test {
protected:
    ReplyToRecord()
    {
        window = kaplat::Windows::Create([this](uint32_t message, kaplat::WParam wParam, kaplat::LParam lParam) {
            EXPECT_EQ(message, 1147u);
            EXPECT_EQ(wParam, 0u);
            reports.push_back(*reinterpret_cast<const std::wstring*>(lParam));
            return kaplat::LParam(1);
        });
        reporter.SetWindow(window);
    }
    ~ReplyToRecord() override { kaplat::Windows::Destroy(window); }

    // Two other requests, then a measurement; its transaction identifier.
    int32_t AwaitMeasurement()
    {
        pending.Register(CGeoComFormater::kLaserpointer);
        pending.Register(CGeoComFormater::kLaserpointer);
        return pending.Register(CGeoComFormater::kMeasDistanceAngle);
    }

    int32_t Convert(const std::string& text)
    {
        std::memset(&record, 0, sizeof record);
        const int32_t result = ParseGeoComReply(text.c_str(), record, pending, reporter);
        dispatcher.DeliverAll();
        return result;
    }

    testsupport::RecordingDispatcher dispatcher;
    kaplat::WindowHandle window = nullptr;
    std::vector<std::wstring> reports;
    CGeoComRPCStack pending;
    CGeoComReporter reporter;
    MeasurementRecord record;
};

TEST_F(ReplyToRecord, MeasurementReplyGivesTheRecordOfItsDistanceMode)
{
    const std::pair<int, uint32_t> modes[] = {{1, 0x06}, {2, 0x0E}, {3, 0x0E}, {4, 0x0E}, {7, 0x0E},
                                              {5, 0},    {6, 0},    {0, 0},    {-1, 0},   {8, 0}};
    for (const auto& [mode, flags] : modes) {
        const int32_t id = AwaitMeasurement();
        const std::string reply = "%R1P,0," + std::to_string(id) + ":0,0.5,1.5,12.345," + std::to_string(mode) + "\r\n";
        EXPECT_EQ(Convert(reply), flags ? vemo::kConverted : 0) << mode;
        EXPECT_EQ(record.flags, flags | vemo::kAnswersRequest | (flags ? 0u : uint32_t(vemo::kRefused))) << mode;
        EXPECT_EQ(pending.Peek(id), 0) << mode;
        if (!flags) {
            EXPECT_EQ(record.refusedText, "0.5,1.5,12.345," + std::to_string(mode)) << "told with what it held";
            continue;
        }
        EXPECT_DOUBLE_EQ(double(record.hz), testsupport::kHzOfReadingZero - 0.5) << mode;
        EXPECT_DOUBLE_EQ(double(record.v), 1.5) << mode;
        EXPECT_DOUBLE_EQ(double(record.slopeDistance), flags & vemo::kHasSlopeDistance ? 12.345 : 0) << mode;
    }
    EXPECT_TRUE(reports.empty());
}

// Each number field is taken only when the whole field is a finite number: a field that is not gives no
// value and no flag, and is told as sent; the record keeps what was good. The distance mode decides which
// fields count, so garbage there gives no record and the reply is told.
TEST_F(ReplyToRecord, GarbageFieldsGiveNoValue)
{
    const std::string overlong(40, '1');
    const struct {
        const char* what;
        std::string values; // Hz, V, distance, distance mode
        uint32_t flags;
        std::string told; // refusedText
    } cases[] = {
        {"non-numbers", "xx,yy,zz,2", 0, "Hz xx"},
        {"nan and infinities", "nan,inf,-inf,2", 0, "Hz nan"},
        {"empty fields", ",,,2", 0, "2"}, // empty values are no values
        {"blank fields", " , , ,2", 0, "Hz  "},
        {"overlong fields", overlong + "," + overlong + "," + overlong + ",2", 0, ("Hz " + overlong).substr(0, 31)},
        {"numbers with trailing garbage", "0.5x,1.5e,12.345abc,2", 0, "Hz 0.5x"},
        {"hexadecimal numbers", "0x1p-1,0x1,0x10,2", 0, "Hz 0x1p-1"},
        {"a number too large for a double", "1e999,1.5,12.345,2", vemo::kHasV | vemo::kHasSlopeDistance, "Hz 1e999"},
        {"a bad horizontal angle", "nan,1.5,12.345,2", vemo::kHasV | vemo::kHasSlopeDistance, "Hz nan"},
        {"a bad vertical angle", "0.5,1.5.0,12.345,2", vemo::kHasHz | vemo::kHasSlopeDistance, "V 1.5.0"},
        {"a bad distance", "0.5,1.5,inf,2", vemo::kHasHz | vemo::kHasV, "SD inf"},
        {"an overlong distance", "0.5,1.5," + overlong + ",2", vemo::kHasHz | vemo::kHasV, ("SD " + overlong).substr(0, 31)},
        {"a bad distance mode", "0.5,1.5,12.345,2x", 0, "0.5,1.5,12.345,2x"},
        {"a distance mode with a fraction", "0.5,1.5,12.345,2.5", 0, "0.5,1.5,12.345,2.5"},
        {"an empty distance mode", "0.5,1.5,12.345, ", 0, "0.5,1.5,12.345, "},
        {"blanks around good numbers", " 0.5 , 1.5 , 12.345 , 2 ", 0x0E, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t id = AwaitMeasurement();
        EXPECT_EQ(Convert("%R1P,0," + std::to_string(id) + ":0," + c.values + "\r\n"), c.flags ? vemo::kConverted : 0);
        EXPECT_EQ(record.flags, c.flags | vemo::kAnswersRequest | (c.told.empty() ? 0u : uint32_t(vemo::kRefused)));
        EXPECT_EQ(record.refusedText, c.told);
        EXPECT_DOUBLE_EQ(double(record.hz), c.flags & vemo::kHasHz ? testsupport::kHzOfReadingZero - 0.5 : 0);
        EXPECT_DOUBLE_EQ(double(record.v), c.flags & vemo::kHasV ? 1.5 : 0);
        EXPECT_DOUBLE_EQ(double(record.slopeDistance), c.flags & vemo::kHasSlopeDistance ? 12.345 : 0);
    }
}

// The codes and the transaction identifier are whole numbers too: a reply whose header holds garbage is no
// reply, and pops no slot.
TEST_F(ReplyToRecord, AHeaderWithGarbageIsNoReply)
{
    for (const char* header : {"%R1P,0,3x:0", "%R1P,0,x3:0", "%R1P,0,3:0x", "%R1P,0x,3:0", "%R1P,,3:0", "%R1P,0,3:nan",
                               "%R1P,0,1e1:0", "%R1P,0,99999999999:0"}) {
        SCOPED_TRACE(header);
        CGeoComRPCStack fresh;
        pending = fresh;
        ASSERT_EQ(AwaitMeasurement(), 3);
        EXPECT_EQ(Convert(std::string(header) + ",0.5,1.5,12.345,2\r\n"), 0);
        EXPECT_EQ(record.flags, 0u);
        EXPECT_EQ(pending.Peek(3), CGeoComFormater::kMeasDistanceAngle);
    }
}

TEST_F(ReplyToRecord, OnlyTheAnswerToAnAwaitedMeasurementGivesARecord)
{
    AwaitMeasurement();
    EXPECT_EQ(Convert("%R1P,0,1:0,0.5,1.5,12.345,2\r\n"), 0); // slot 1 awaits the laser pointer
    EXPECT_EQ(Convert("%R1P,0,5:0,0.5,1.5,12.345,2\r\n"), 0); // slot 5 is free
    EXPECT_EQ(Convert("%R1P,0,3:0,0.5,1.5\r\n"), 0);           // too few values
    EXPECT_EQ(record.flags, vemo::kAnswersRequest | vemo::kRefused) << "answered, but with no value: told";
    EXPECT_EQ(record.refusedText, std::string("0.5,1.5"));
    EXPECT_EQ(pending.Peek(3), 0);
}

// A reply with RC_UNDEFINED answers its request all the same: the slot is free, the code is reported, and
// the program does not wait for another answer.
TEST_F(ReplyToRecord, ReturnCodeOneAnswersItsRequestAndIsReported)
{
    for (const char* reply : {"%R1P,1,3:0,0.5,1.5,12.345,2\r\n", "%R1P,0,3:1,0.5,1.5,12.345,2\r\n"}) {
        SCOPED_TRACE(reply);
        CGeoComRPCStack fresh;
        pending = fresh;
        ASSERT_EQ(AwaitMeasurement(), 3);
        EXPECT_EQ(Convert(reply), 0);
        EXPECT_EQ(record.flags, uint32_t(vemo::kAnswersRequest));
        EXPECT_EQ(pending.Peek(3), 0);
    }
    EXPECT_EQ(reports, (std::vector<std::wstring>{L"RC_UNDEFINED - Unknown error, result unspecified.",
                                                  L"RC_UNDEFINED - Unknown error, result unspecified."}));
}

TEST_F(ReplyToRecord, OnlyAnglesValidDropsTheDistanceAndIsReported)
{
    for (int16_t code : {1285, 1288, 1289}) {
        const int32_t id = AwaitMeasurement();
        EXPECT_EQ(Convert("%R1P,0," + std::to_string(id) + ":" + std::to_string(code) + ",0.5,1.5,0.000,2\r\n"),
                  vemo::kConverted);
        EXPECT_EQ(record.flags, 0x06u | vemo::kAnswersRequest) << code;
        EXPECT_EQ(double(record.slopeDistance), 0) << code;
    }
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0], L"TMC_ANGLE_OK - Warning: only angle measurement valid");
}

TEST_F(ReplyToRecord, ReportsBothCodesExceptSuccessAndMotorNotBusy)
{
    EXPECT_EQ(Convert("%R1P,3077,0:0\r\n"), 0);
    EXPECT_EQ(Convert("%R1P,0,0:1798\r\n"), 0);
    EXPECT_EQ(Convert("%R1P,0,0:4711\r\n"), 0);
    EXPECT_EQ(Convert("%R1P,3077,0:8710\r\n"), 0);
    EXPECT_EQ(reports, (std::vector<std::wstring>{L"RC_COM_TIMEDOUT - Request timed out.", L"4711 - Unknown RC code",
                                                  L"RC_COM_TIMEDOUT - Request timed out.",
                                                  L"AUT_RC_NO_TARGET - No target detected"}));
}

TEST_F(ReplyToRecord, ReportIsPostedWithItsOwnCopyAndNothingGoesWithoutAWindow)
{
    EXPECT_EQ(ParseGeoComReply("%R1P,0,0:8722\r\n", record, pending, reporter), 0);
    // Posted, not sent: the window has seen nothing until the message is delivered.
    EXPECT_TRUE(reports.empty());
    ASSERT_EQ(dispatcher.Pending().size(), 1u);
    dispatcher.DeliverAll();
    EXPECT_EQ(reports, (std::vector<std::wstring>{L"AUT_RC_NO_DATA - no data available"}));

    reporter.SetWindow(nullptr);
    Convert("%R1P,0,0:8722\r\n");
    EXPECT_TRUE(dispatcher.Pending().empty());
    EXPECT_EQ(reports.size(), 1u);
}

} // namespace
