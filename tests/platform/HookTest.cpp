#include "platform/Beeper.h"
#include "platform/DebugOutput.h"
#include "platform/MessageBox.h"
#include "platform/TempFolder.h"
#include "platform/UrlOpener.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedGlobal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PlatformHooks, DebugOutputReachesInstalledSinkUntilRestored)
{
    std::vector<std::string> seen;
    auto previous = kaplat::DebugOutput::SetSink([&](const std::string& s) { seen.push_back(s); });
    kaplat::DebugOutput::Write("one");
    kaplat::DebugOutput::SetSink(previous);
    kaplat::DebugOutput::Write("two");
    EXPECT_EQ(seen, std::vector<std::string>{"one"});
}

TEST(PlatformHooks, MessageBoxDefaultTakesFirstButton)
{
    EXPECT_EQ(kaplat::MessageBox::Show("text", "caption"), kaplat::MessageBox::IdOk);
    EXPECT_EQ(kaplat::MessageBox::Show("text", "caption", kaplat::MessageBox::YesNo), kaplat::MessageBox::IdYes);
    // Without a user, a question whose safe answer is the default gets that answer.
    using Box = kaplat::MessageBox;
    const struct {
        unsigned type;
        int answer;
    } defaults[] = {
        {Box::YesNo | Box::DefaultButton2, Box::IdNo},
        {Box::YesNoCancel | Box::DefaultButton2, Box::IdNo},
        {Box::YesNoCancel | Box::DefaultButton3, Box::IdCancel},
        {Box::OkCancel | Box::DefaultButton2, Box::IdCancel},
        {Box::Ok | Box::DefaultButton2, Box::IdOk},
    };
    for (const auto& box : defaults)
        EXPECT_EQ(Box::Show("text", "caption", box.type), box.answer) << box.type;

    unsigned seenType = 0;
    const testsupport::ScopedGlobal handler(&kaplat::MessageBox::SetHandler,
                                            [&](const std::string&, const std::string&, unsigned type) {
                                                seenType = type;
                                                return int(kaplat::MessageBox::IdNo);
                                            });
    EXPECT_EQ(kaplat::MessageBox::Show("q", "c", kaplat::MessageBox::YesNo | kaplat::MessageBox::IconQuestion),
              kaplat::MessageBox::IdNo);
    EXPECT_EQ(seenType, unsigned(kaplat::MessageBox::YesNo | kaplat::MessageBox::IconQuestion));
}

TEST(PlatformHooks, BeepWithoutPlayerFails)
{
    EXPECT_FALSE(kaplat::Beeper::Beep(1000, 25));
    int freq = 0, ms = 0;
    const testsupport::ScopedGlobal player(&kaplat::Beeper::SetPlayer, [&](int f, int d) {
        freq = f;
        ms = d;
        return true;
    });
    EXPECT_TRUE(kaplat::Beeper::Beep(1000, 25));
    EXPECT_EQ(freq, 1000);
    EXPECT_EQ(ms, 25);
}

TEST(PlatformHooks, UrlOpenerPassesAddressUnchanged)
{
    std::string seen;
    const testsupport::ScopedGlobal opener(&kaplat::UrlOpener::SetOpener, [&](const std::string& url) {
        seen = url;
        return true;
    });
    EXPECT_TRUE(kaplat::UrlOpener::Open("https://example.invalid/a b;rm -rf"));
    EXPECT_EQ(seen, "https://example.invalid/a b;rm -rf");
    EXPECT_FALSE(kaplat::UrlOpener::Open(""));
}

TEST(PlatformHooks, TempFolderFollowsTmpdirWithTrailingSeparator)
{
    const ScopedEnvironment tmpdir("TMPDIR", "/tmp");
    EXPECT_EQ(kaplat::TempFolder::Path(), "/tmp/");
}

} // namespace
