// The watch over the link's answers and its line, step by step on a clock the test moves.
#include "app/instrument/KaLinkWatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace link_watch_test {
namespace {

using State = KaLinkWatch::State;
using namespace std::chrono_literals;

enum class Call { Request, Answer, Check, LineGone, Reset };

struct WatchStep {
    Call call;
    std::chrono::milliseconds at; // since the start
    bool result;                  // what the call answers (Request: ignored)
    State state;                  // the state after it
};

struct WatchCase {
    const char* name;
    std::vector<WatchStep> actions;
    std::vector<State> faults; // what TakeFaults gives at the end
};

const WatchCase kWatchCases[] = {
    {"answered in time",
     {{Call::Request, 0ms, false, State::Ok}, {Call::Check, 900ms, false, State::Ok},
      {Call::Answer, 950ms, false, State::Ok}, {Call::Check, 5000ms, false, State::Ok}},
     {}},
    {"no answer, then a late one",
     {{Call::Request, 0ms, false, State::Ok}, {Call::Check, 1000ms, false, State::Ok},
      {Call::Check, 1001ms, true, State::NoAnswer}, {Call::Check, 3000ms, false, State::NoAnswer},
      {Call::Answer, 3500ms, true, State::Ok}},
     {State::NoAnswer}},
    {"the oldest request counts",
     {{Call::Request, 0ms, false, State::Ok}, {Call::Request, 800ms, false, State::Ok},
      {Call::Answer, 900ms, false, State::Ok}, {Call::Check, 1500ms, false, State::Ok},
      {Call::Check, 1801ms, true, State::NoAnswer}},
     {State::NoAnswer}},
    {"the line goes: told once, requests given up",
     {{Call::Request, 0ms, false, State::Ok}, {Call::LineGone, 100ms, true, State::DeviceGone},
      {Call::LineGone, 200ms, false, State::DeviceGone}, {Call::Check, 5000ms, false, State::DeviceGone},
      {Call::Request, 5100ms, false, State::DeviceGone}, {Call::Check, 9000ms, false, State::DeviceGone}},
     {State::DeviceGone}},
    {"a fresh line forgets",
     {{Call::Request, 0ms, false, State::Ok}, {Call::Check, 2000ms, true, State::NoAnswer},
      {Call::Request, 2100ms, false, State::NoAnswer}, {Call::Reset, 2200ms, false, State::Ok},
      {Call::Check, 9000ms, false, State::Ok}},
     {State::NoAnswer}},
};

TEST(KaLinkWatch, TellsAMissingAnswerAndALostLineOnce)
{
    for (const WatchCase& c : kWatchCases) {
        KaLinkWatch watch;
        watch.SetAnswerTimeout(1000ms);
        const KaClock::TimePoint start{};
        for (std::size_t i = 0; i < c.actions.size(); ++i) {
            const WatchStep& a = c.actions[i];
            bool result = false;
            switch (a.call) {
            case Call::Request:
                watch.Requested(7, start + a.at);
                break;
            case Call::Answer:
                result = watch.RecordArrived(false).endsNoAnswer;
                break;
            case Call::Check:
                result = watch.Check(start + a.at);
                break;
            case Call::LineGone:
                result = watch.LineGone();
                break;
            case Call::Reset:
                watch.Reset();
                break;
            }
            const std::string where = std::string(c.name) + ", step " + std::to_string(i);
            if (a.call != Call::Request && a.call != Call::Reset) {
                EXPECT_EQ(result, a.result) << where;
            }
            EXPECT_EQ(watch.GetState(), a.state) << where;
        }
        EXPECT_EQ(watch.HasFaults(), !c.faults.empty()) << c.name;
        std::vector<State> faults;
        for (const KaLinkWatch::Fault& fault : watch.TakeFaults()) {
            faults.push_back(fault.state);
            if (fault.state == State::NoAnswer) {
                EXPECT_EQ(fault.command, 7u) << c.name;
                EXPECT_GT(fault.waited, 1000ms) << c.name;
            }
        }
        EXPECT_EQ(faults, c.faults) << c.name;
        EXPECT_TRUE(watch.TakeFaults().empty()) << c.name << ": taken once";
        EXPECT_FALSE(watch.HasFaults()) << c.name;
    }
}

// Which records are late: after a request was given up, the next record that its driver cannot match by a
// transaction may answer that request. A record matched by its transaction is never late and closes what was
// given up before it; an answer known as late only uses up its given-up request.
TEST(KaLinkWatch, ARecordAfterAGivenUpRequestIsLate)
{
    enum class Arrive { Record, ByTransaction, LateAnswer };
    const struct {
        const char* name;
        int requests;                 // sent, then all given up
        std::vector<Arrive> arrivals; // after one more request
        std::vector<bool> late;       // of each arrival
    } cases[] = {
        {"one given up: the next record is late, the one after it not", 1, {Arrive::Record, Arrive::Record},
         {true, false}},
        {"two given up: two records are late", 2, {Arrive::Record, Arrive::Record, Arrive::Record},
         {true, true, false}},
        {"the late answer known by its transaction uses up the given-up request", 1,
         {Arrive::LateAnswer, Arrive::Record}, {false, false}},
        {"a record matched by its transaction ends what was given up", 2,
         {Arrive::ByTransaction, Arrive::Record}, {false, false}},
        {"nothing given up: nothing is late", 0, {Arrive::Record, Arrive::Record}, {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KaLinkWatch watch;
        watch.SetAnswerTimeout(1000ms);
        const KaClock::TimePoint start{};
        for (int i = 0; i < c.requests; ++i)
            watch.Requested(7, start);
        EXPECT_EQ(watch.Check(start + 2000ms), c.requests > 0);
        watch.Requested(7, start + 3000ms);
        std::vector<bool> late;
        for (const Arrive arrive : c.arrivals) {
            if (arrive == Arrive::LateAnswer) {
                watch.LateAnswerArrived();
                late.push_back(false);
            } else {
                late.push_back(watch.RecordArrived(arrive == Arrive::ByTransaction).late);
            }
        }
        EXPECT_EQ(late, c.late);
        EXPECT_EQ(watch.GetState(), State::Ok);
        EXPECT_FALSE(watch.IsWaiting()) << "the new request was answered";
    }
}

} // namespace
} // namespace link_watch_test
