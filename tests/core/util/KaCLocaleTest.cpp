#include "core/util/KaCLocale.h"
#include "core/util/KaNumberText.h"
#include "core/util/KaString.h"
#include "core/util/KaStringPrintf.h"
#include "tests/support/ScopedProcessLocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

// Runs a test with the process in the German locale, whose decimal point is a comma.
class GermanLocale : public testing::Test {
protected:
    void SetUp() override
    {
        if (!m_locale.IsActive())
            FAIL() << "the locale de_DE.UTF-8 is missing: run tools/setup.sh";
    }

    void TearDown() override { EXPECT_EQ(uselocale(nullptr), LC_GLOBAL_LOCALE); }

    static std::string OneAndAHalf() { return StringPrintf("%.1f", 1.5); }

private:
    const ScopedProcessLocale m_locale{"de_DE.UTF-8"};
};

TEST_F(GermanLocale, CScopeSwitchesOnlyTheCallingThread)
{
    EXPECT_EQ(StringPrintf("%f", 1.5), "1,500000");
    {
        const KaCLocale scope;
        EXPECT_EQ(StringPrintf("%f", 1.5), "1.500000");
        EXPECT_EQ(StringPrintf(L"%f", 1.5), L"1.500000");

        std::string otherThread;
        std::thread([&otherThread] { otherThread = StringPrintf("%f", 1.5); }).join();
        EXPECT_EQ(otherThread, "1,500000");
    }
    EXPECT_EQ(StringPrintf("%f", 1.5), "1,500000");
}

TEST_F(GermanLocale, NumberTextIgnoresTheLocale)
{
    ASSERT_EQ(std::strtod("1,25", nullptr), 1.25); // the process really reads a decimal comma

    EXPECT_EQ(StringPrintfC("%.3f;%g", 1.5, 2.25), "1.500;2.25");
    EXPECT_EQ(StringPrintfC(L"%.3f %ls", 1.5, L"m\u00B2"), L"1.500 m\u00B2");
    EXPECT_EQ(StringPrintfC("%.3f %ls", 1.5, L"m\u00B2"), "1.500 m\xC2\xB2");
    EXPECT_EQ(KaAtof("1.25"), 1.25);
    EXPECT_EQ(KaAtof(L"1,25"), 1.0);
    char text[] = "-0.5 ";
    char* end = nullptr;
    EXPECT_EQ(KaStrtod(text, &end), -0.5);
    EXPECT_EQ(end, text + 4);
    // The thread goes on in the German locale.
    EXPECT_EQ(OneAndAHalf(), "1,5");
}

TEST_F(GermanLocale, GroupSeparatorFollowsTheLocale)
{
    EXPECT_EQ(elitoa10(std::uint64_t{1234567}), "1.234.567");
    EXPECT_EQ(welitoa10(1234.5, 1), L"1.234,5");
    const KaCLocale scope;
    EXPECT_EQ(welitoa10(std::uint64_t{1234567}), L"1,234,567");
    EXPECT_EQ(elitoa10(1234.5, 1), "1,234.5");
}

TEST_F(GermanLocale, NestedScopesRestoreInReverseOrder)
{
    {
        const KaCLocale outer;
        {
            const KaCLocale inner(LC_NUMERIC, "de_DE.UTF-8");
            EXPECT_EQ(OneAndAHalf(), "1,5");
        }
        EXPECT_EQ(OneAndAHalf(), "1.5");
    }
    EXPECT_EQ(OneAndAHalf(), "1,5");
}

TEST_F(GermanLocale, CopiesRestoreTheSameLocale)
{
    auto original = std::make_unique<KaCLocale>(LC_NUMERIC, "C");
    auto copy = std::make_unique<KaCLocale>(*original);
    KaCLocale assigned(LC_MONETARY, "C");
    assigned = *copy;
    EXPECT_EQ(OneAndAHalf(), "1.5");
    original.reset();
    EXPECT_EQ(OneAndAHalf(), "1,5");
    copy.reset();
    EXPECT_EQ(OneAndAHalf(), "1,5");
}

TEST_F(GermanLocale, OutOfOrderEndKeepsTheSavedLocaleAlive)
{
    auto outer = std::make_unique<KaCLocale>(LC_NUMERIC, "C");
    auto inner = std::make_unique<KaCLocale>(LC_MONETARY, "C");
    outer.reset();
    EXPECT_EQ(OneAndAHalf(), "1,5");
    inner.reset(); // back to the outer scope's locale, which must still exist
    EXPECT_EQ(OneAndAHalf(), "1.5");
    uselocale(LC_GLOBAL_LOCALE);
}

TEST_F(GermanLocale, UnknownLocaleChangesNothing)
{
    const KaCLocale unknownName(LC_ALL, "xx_XX.nowhere");
    const KaCLocale unknownCategory(12345, "C");
    const KaCLocale noName(LC_NUMERIC, nullptr);
    EXPECT_EQ(OneAndAHalf(), "1,5");
}

TEST_F(GermanLocale, UnencodableTextKeepsTheOtherCategories)
{
    // ASCII character set, German numbers: the UTF-8 retry must not lose the decimal comma.
    ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
    EXPECT_EQ(StringPrintf("%ls %.1f", L"\u00E4", 1.5), "\xC3\xA4 1,5");
    EXPECT_EQ(StringPrintf(L"%hs %.1f", "\xC3\xA4", 1.5), L"\u00E4 1,5");
}

} // namespace
