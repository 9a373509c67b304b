#include "core/logging/KaProfiler.h"
#include "core/logging/KaProfilerSum.h"
#include "tests/core/logging/LoggingTestSupport.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using testsupport::FakeClock;
using Seconds = std::chrono::duration<double>;

TEST(KaProfiler, NestedScopesIndentAndCopiesCount)
{
    ASSERT_EQ(KaProfiler::GetIndentSpaceNbr(), 0);
    {
        KaProfiler outer("ReadPTS fp");
        EXPECT_EQ(KaProfiler::GetIndentSpaceStr(), L"  ");
        {
            KaProfiler inner(std::wstring(L"EstimateNormals"));
            EXPECT_EQ(KaProfiler::GetIndentSpaceNbr(), 4);
            EXPECT_EQ(KaProfiler::GetIndentSpaceStr(), L"    ");
            KaProfiler copy(inner);
            EXPECT_EQ(copy.GetName(), L"EstimateNormals");
            EXPECT_EQ(KaProfiler::GetIndentSpaceNbr(), 6);
            KaProfiler assigned;
            assigned = outer;
            EXPECT_EQ(assigned.GetName(), L"ReadPTS fp");
            EXPECT_EQ(KaProfiler::GetIndentSpaceNbr(), 8);
        }
        EXPECT_EQ(KaProfiler::GetIndentSpaceNbr(), 2);
    }
    EXPECT_EQ(KaProfiler::GetIndentSpaceNbr(), 0);
    EXPECT_EQ(KaProfiler::GetIndentSpaceStr(), L"");
}

struct NameCase {
    const char* format;
    int number;
    const wchar_t* expected;
};

class KaProfilerName : public testing::TestWithParam<NameCase> {};

TEST_P(KaProfilerName, IsTheFormattedTextWithoutLeadingLineFeed)
{
    const KaProfiler profiler(GetParam().format, GetParam().number);
    EXPECT_EQ(profiler.GetName(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, KaProfilerName,
    testing::Values(NameCase {"\nRead %d", 3, L"Read 3"}, NameCase {"Read %d\n", 3, L"Read 3\n"},
        NameCase {"\n\nTwo %d", 1, L"\nTwo 1"}, NameCase {"Maß %d", 2, L"Maß 2"}));

TEST(KaProfiler, LongFormattedNameIsCut)
{
    const std::string name(1000, 'p');
    const KaProfiler profiler("%s", name.c_str());
    EXPECT_EQ(profiler.GetName(), std::wstring(599, L'p'));
    EXPECT_EQ(KaProfiler(std::wstring(L"\nwide")).GetName(), L"wide");
}

TEST(KaProfilerSum, ScopesAddTheirTimeToTheirEntryAndDumpInNameOrder)
{
    FakeClock clock;
    {
        KaProfiler first(std::wstring(L"scope"));
        first.SetProfilerEntry(L"ProfilerTest.B");
        clock.Advance(Seconds(1.5));
    }
    {
        KaProfiler unnamed;
        clock.Advance(Seconds(100));
    }
    {
        KaProfiler second("scope");
        second.SetProfilerEntry(L"ProfilerTest.B");
        KaProfiler copy(second);
        clock.Advance(Seconds(2.0));
    }
    KaProfilerSum::Add(L"ProfilerTest.A", 0.25);

    CapturedDebugOutput output;
    KaProfilerSum::Dump();
    std::string dump;
    for (const std::string& line : output.Writes()) {
        if (line.find("ProfilerTest.") != std::string::npos)
            dump += line;
    }
    // The copy ran as long as the original and adds its own time.
    EXPECT_EQ(dump, "\nProfilerTest.A: 0.250000 s\nProfilerTest.B: 5.500000 s");
}

} // namespace
