// The ThreadSanitizer suppressions silence the uninstrumented libraries, not our code: a race between a plain
// thread and a slot that Qt's event loop calls is reported, the same program with a lock is not.

#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RaceCase {
    const char* what;
    const char* argument;
    bool reported;
};

TEST(TsanSuppressions, RaceBetweenAThreadAndASlotIsReported)
{
    const RaceCase cases[] = {
        {"unlocked writes", "", true},
        {"writes under one lock", "locked", false},
    };
    for (const RaceCase& c : cases) {
        // The child gets its own options: the project's suppressions, and the whole report.
        const std::string command = std::string("TSAN_OPTIONS='suppressions=") + KAVEMO_TSAN_SUPPRESSIONS
                                    + ":halt_on_error=0:exitcode=66' '" + KAVEMO_TSAN_RACE_DEMO + "' "
                                    + c.argument + " 2>&1";
        const auto [output, status] = RunCommand(command);
        if (c.reported) {
            EXPECT_NE(output.find("WARNING: ThreadSanitizer: data race"), std::string::npos) << c.what << output;
            EXPECT_NE(output.find("WriteFromSlot"), std::string::npos) << c.what << output;
            EXPECT_NE(output.find("WriteFromThread"), std::string::npos) << c.what << output;
            EXPECT_EQ(status, 66) << c.what << output;
        } else {
            EXPECT_EQ(output.find("ThreadSanitizer"), std::string::npos) << c.what << output;
            EXPECT_EQ(status, 0) << c.what << output;
        }
    }
}

} // namespace
