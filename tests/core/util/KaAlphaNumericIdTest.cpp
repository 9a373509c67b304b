#include "core/util/KaAlphaNumericId.h"
#include "core/util/KasoBeep.h"
#include "platform/Beeper.h"
#include "tests/support/ScopedGlobal.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

class KaAlphaNumericIdTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAlphaNumericIdTables(); }
    void TearDown() override { ResetAlphaNumericIdTables(); }
};

TEST_F(KaAlphaNumericIdTest, LetterPartsKeepTheirOffsets)
{
    struct Step {
        const char* text;
        int id;
    };
    const Step steps[] = {
        {"123", 123}, // no letters: no table entry
        {"", 0},
        {"A12", 1012},
        {"B12", 2012},
        {"A7", 1007},
        {"A1B", 3001}, // letter part "AB"
        {"AB1", 3001},
        {"a12", 4012}, // case counts
        {"P-0012", 5012},
        {"99999999999", INT_MAX}, // beyond int: atoi's limit
    };
    for (const auto& s : steps)
        EXPECT_EQ(GetIdFromAlphaNumericString(s.text), s.id) << s.text;
    EXPECT_EQ(GetIdFromAlphaNumericString(static_cast<const char*>(nullptr)), 0);
}

TEST_F(KaAlphaNumericIdTest, FirstLetterPartGets1000)
{
    EXPECT_EQ(GetIdFromAlphaNumericString("ABC"), 1000);
    EXPECT_EQ(GetIdFromAlphaNumericString(L"ABC"), 1000);
}

TEST_F(KaAlphaNumericIdTest, WideAndNarrowTablesAreSeparate)
{
    EXPECT_EQ(GetIdFromAlphaNumericString("B1"), 1001);
    EXPECT_EQ(GetIdFromAlphaNumericString("A1"), 2001);
    EXPECT_EQ(GetIdFromAlphaNumericString(L"A12"), 1012);
    EXPECT_EQ(GetIdFromAlphaNumericString(L"\u00C4B5"), 2005); // letters beyond ASCII
    EXPECT_EQ(GetIdFromAlphaNumericString(L"\u00C4B7"), 2007);
}

TEST_F(KaAlphaNumericIdTest, ConcurrentCallersShareOneOffsetPerLetterPart)
{
    constexpr int kThreads = 8;
    constexpr int kParts = 60;
    auto name = [](int part) { return std::string{char('A' + part % 26), char('a' + part / 26), '7'}; };

    // Each thread walks the same letter parts, starting at a different one.
    std::vector<std::vector<int>> ids(kThreads, std::vector<int>(kParts));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &ids, &name] {
            for (int n = 0; n < kParts; ++n) {
                const int part = (n + t * 7) % kParts;
                ids[t][part] = GetIdFromAlphaNumericString(name(part).c_str());
            }
        });
    }
    for (auto& thread : threads)
        thread.join();

    std::set<int> distinct;
    for (int part = 0; part < kParts; ++part) {
        for (int t = 1; t < kThreads; ++t)
            EXPECT_EQ(ids[t][part], ids[0][part]) << name(part);
        distinct.insert(ids[0][part]);
    }
    std::set<int> expected;
    for (int k = 1; k <= kParts; ++k)
        expected.insert(k * 1000 + 7);
    EXPECT_EQ(distinct, expected);
}

TEST(KasoBeep, SoundsThroughThePlatformBeeper)
{
    EXPECT_FALSE(KasoBeep(1000, 25)); // no player installed
    int frequency = 0, duration = 0;
    const testsupport::ScopedGlobal player(&kaplat::Beeper::SetPlayer, [&](int f, int d) {
        frequency = f;
        duration = d;
        return true;
    });
    EXPECT_TRUE(KasoBeep(1000, 25));
    EXPECT_EQ(frequency, 1000);
    EXPECT_EQ(duration, 25);
}

} // namespace
