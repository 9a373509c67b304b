#include "drivers/leica/CGeoComFormater.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

TEST(GeoComFormater, BuildsEachRequestWithAFreshTransaction)
{
    struct Case {
        std::function<std::string(CGeoComFormater&)> build;
        const char* text;
    };
    const Case cases[] = {
        {[](CGeoComFormater& f) { return f.SetLaserpointer(true); }, "%R1Q,1004,1:1\r\n"},
        {[](CGeoComFormater& f) { return f.SetLaserpointer(false); }, "%R1Q,1004,2:0\r\n"},
        {[](CGeoComFormater& f) { return f.StartController(1); }, "%R1Q,6001,3:1\r\n"},
        {[](CGeoComFormater& f) { return f.StopController(0); }, "%R1Q,6002,4:0\r\n"},
        {[](CGeoComFormater& f) { return f.SetVelocity(0.395, -0.79); }, "%R1Q,6004,5:0.39500,-0.79000\r\n"},
        {[](CGeoComFormater& f) { return f.LockIn(); }, "%R1Q,9013,6:\r\n"},
        {[](CGeoComFormater& f) { return f.MakePositioning(1.5707963, 0.25, 0, 1); },
         "%R1Q,9027,1:1.570796,0.250000,0,1,0\r\n"},
        {[](CGeoComFormater& f) { return f.SetUserSpiral(0.1, 0.2); }, "%R1Q,9041,2:0.100000,0.200000\r\n"},
        {[](CGeoComFormater& f) { return f.PowerSearchNext(1, 1); }, "%R1Q,9051,3:1,1\r\n"},
        {[](CGeoComFormater& f) { return f.PowerSearchWindow(); }, "%R1Q,9052,4:\r\n"},
        {[](CGeoComFormater& f) { return f.MeasDistanceAngle(2); }, "%R1Q,17017,5:2\r\n"},
        {[](CGeoComFormater& f) { return f.SearchTarget(); }, "%R1Q,17020,6:0\r\n"},
        {[](CGeoComFormater& f) { return f.SwitchOn(1); }, "%R1Q,111,1:1\r\n"},
        {[](CGeoComFormater& f) { return f.SetUserLockState(true); }, "%R1Q,18007,2:1\r\n"},
    };
    CGeoComRPCStack pending;
    for (const auto& c : cases) {
        CGeoComFormater formater(pending);
        EXPECT_EQ(c.build(formater), c.text);
    }
    EXPECT_EQ(pending.Peek(1), 111);
    EXPECT_EQ(pending.Peek(2), 18007);
    EXPECT_EQ(pending.Peek(3), 0);
}

TEST(GeoComRPCStack, HandsOutOneToSixThenClearsTheWholeTable)
{
    CGeoComRPCStack pending;
    for (int32_t id = 1; id <= 6; ++id)
        EXPECT_EQ(pending.Register(1000 + id), id);
    EXPECT_EQ(pending.Register(2000), 1);
    for (int32_t id = 2; id <= 6; ++id)
        EXPECT_EQ(pending.Peek(id), 0) << id;
    EXPECT_EQ(pending.Peek(1), 2000);
}

TEST(GeoComRPCStack, PopFreesTheSlotAndIgnoresIdentifiersOutsideTheTable)
{
    CGeoComRPCStack pending;
    pending.Register(17017);
    pending.Register(9013);
    EXPECT_EQ(pending.Pop(1), 17017);
    EXPECT_EQ(pending.Pop(1), 0);
    EXPECT_EQ(pending.Register(6001), 1); // the freed slot is used again
    for (int32_t id : {0, 7, 8, -1})
        EXPECT_EQ(pending.Pop(id), 0) << id;
    EXPECT_EQ(pending.Peek(2), 9013);
}

// A given-up request may still answer: its identifier is not handed out again while another is free, and
// when all six are given up the one used again is that of the oldest, whose reply comes first and is taken
// as its own.
TEST(GeoComRPCStack, GivenUpRequestsKeepTheirIdentifiersAndAnswerBeforeANewOneOfTheSame)
{
    CGeoComRPCStack pending;
    for (int32_t id = 1; id <= 6; ++id) {
        EXPECT_EQ(pending.Register(17017), id);
        pending.GiveUp(17017);
    }
    EXPECT_EQ(pending.Register(17017), 1);
    EXPECT_TRUE(pending.IsGivenUp(1)) << "the reply with identifier 1 is the old request's";
    EXPECT_EQ(pending.Pop(1), 17017);
    EXPECT_FALSE(pending.IsGivenUp(1)) << "the next one is the new request's";
    EXPECT_EQ(pending.Pop(1), 17017);
    EXPECT_EQ(pending.Pop(1), 0);
    for (int32_t id = 2; id <= 6; ++id)
        EXPECT_EQ(pending.Peek(id), 0) << "overtaken by the answered one: " << id;
}

// The instrument answers in the order of the requests: a given-up request that a later answered one overtook
// will not answer any more, and its identifier is free again; one still awaited is not dropped.
TEST(GeoComRPCStack, AnAnswerFreesTheGivenUpRequestsItOvertook)
{
    CGeoComRPCStack pending;
    EXPECT_EQ(pending.Register(17017), 1);
    pending.GiveUp(17017);
    EXPECT_EQ(pending.Register(1004), 2);
    EXPECT_EQ(pending.Register(17017), 3);
    EXPECT_EQ(pending.Pop(3), 17017);
    EXPECT_EQ(pending.Peek(1), 0);
    EXPECT_EQ(pending.Peek(2), 1004);
    EXPECT_EQ(pending.Register(6001), 1);
}

} // namespace
