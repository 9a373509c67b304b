#include "core/util/KaNumberText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace {

std::wstring Widened(const std::string& ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

TEST(KaNumberText, ReadsLikeTheCFunctions)
{
    struct Case {
        std::string text;
        double value;
        std::size_t used; // characters that KaStrtod consumes
    };
    const Case cases[] = {
        {"1.5", 1.5, 3},
        {" \t\n-2.5e3xyz", -2500.0, 9},
        {"1,5", 1.0, 1},
        {"+.25", 0.25, 4},
        {"abc", 0.0, 0},
        {"", 0.0, 0},
        {"  ", 0.0, 0},
        {"1e400", HUGE_VAL, 5},
    };
    for (const auto& c : cases) {
        char* end = nullptr;
        EXPECT_EQ(KaStrtod(c.text.c_str(), &end), c.value) << c.text;
        EXPECT_EQ(static_cast<std::size_t>(end - c.text.c_str()), c.used) << c.text;
        EXPECT_EQ(KaAtof(c.text.c_str()), c.value) << c.text;

        const std::wstring wide = Widened(c.text);
        wchar_t* wideEnd = nullptr;
        EXPECT_EQ(KaStrtod(wide.c_str(), &wideEnd), c.value) << c.text;
        EXPECT_EQ(static_cast<std::size_t>(wideEnd - wide.c_str()), c.used) << c.text;
        EXPECT_EQ(KaAtof(wide.c_str()), c.value) << c.text;
    }
}

TEST(KaNumberText, ReadsIntegers)
{
    struct Case {
        std::string text;
        int value;
    };
    const Case cases[] = {
        {" 42abc", 42},    {"-7", -7},       {"1.9", 1},   {"x1", 0},
        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KaAtoi(c.text.c_str()), c.value) << c.text;
        EXPECT_EQ(KaAtoi(Widened(c.text).c_str()), c.value) << c.text;
    }
}

TEST(KaNumberText, NullTextReadsAsZero)
{
    char* end = reinterpret_cast<char*>(1);
    EXPECT_EQ(KaStrtod(static_cast<const char*>(nullptr), &end), 0.0);
    EXPECT_EQ(end, nullptr);
    EXPECT_EQ(KaAtof(static_cast<const wchar_t*>(nullptr)), 0.0);
    EXPECT_EQ(KaAtoi(static_cast<const char*>(nullptr)), 0);
}

TEST(KaNumberText, ShownNumbersThatShowAsZeroHaveNoMinus)
{
    struct Case {
        const char* what;
        std::string shown;
        std::string expected;
    };
    const std::string name = "-0";
    const Case cases[] = {
        {"negative zero", StringPrintfShown("%.3f", -0.0), "0.000"},
        {"below the last decimal", StringPrintfShown("%.3f m", -0.0004), "0.000 m"},
        {"rounds away from zero", StringPrintfShown("%.3f", -0.0005001), "-0.001"},
        {"width kept", StringPrintfShown("[%8.3f]", -0.0001), "[   0.000]"},
        {"left aligned", StringPrintfShown("[%-7.2f]", -0.001), "[0.00   ]"},
        {"precision from an argument", StringPrintfShown("%.*f", 2, -0.004), "0.00"},
        {"width and precision from arguments", StringPrintfShown("%*.*f|", 6, 1, -0.04), "   0.0|"},
        {"exponent", StringPrintfShown("%.2e", -0.0), "0.00e+00"},
        {"small exponent", StringPrintfShown("%.2e", -1e-9), "-1.00e-09"},
        {"shortest", StringPrintfShown("%g", -0.0), "0"},
        {"long double", StringPrintfShown("%.1Lf", -0.01L), "0.0"},
        {"sign asked for", StringPrintfShown("%+.1f", -0.01), "+0.0"},
        {"other numbers", StringPrintfShown("%.3f %d %u %x %c", -12.5, -3, 7u, 255u, 'k'), "-12.500 -3 7 ff k"},
        {"long and size", StringPrintfShown("%ld %lld %zu", -5L, -6LL, std::size_t{8}), "-5 -6 8"},
        {"texts stay as they are", StringPrintfShown("%s %ls [X=%.3f]", name.c_str(), L"-0.0", -0.0),
         "-0 -0.0 [X=0.000]"},
        {"percent", StringPrintfShown("%.0f%%", -0.2), "0%"},
        {"not a number keeps its sign", StringPrintfShown("%.1f", -NAN), "-nan"},
        {"infinity", StringPrintfShown("%.1f", -INFINITY), "-inf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, c.expected) << c.what;

    EXPECT_EQ(StringPrintfShown(L"%ls  [X=%.3f  Y=%.3f  Z=%.3f]", L"S-0", -0.0, -0.0002, 1.25),
              L"S-0  [X=0.000  Y=0.000  Z=1.250]");
    EXPECT_EQ(StringPrintfShown(L"%.4f [gon] %hs", -0.00001, "m"), L"0.0000 [gon] m");
}

TEST(KaNumberText, ShownGonLieInOneTurnAndAFullTurnIsZero)
{
    struct Case {
        double gon;
        int decimals;
        double shown;
    };
    const Case cases[] = {
        {400, 3, 0},          {399.9996, 3, 0},        {399.9994, 3, 399.9994}, {-0.0, 3, 0},
        {-1e-13, 3, 0},       {-100, 4, 300},          {450.5, 1, 50.5},        {100, 0, 100},
        {399.6, 0, 0},        {1e12 + 50, 3, 50},      {0.0004, 3, 0.0004},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(KaShownGon(c.gon, c.decimals), c.shown) << c.gon << " with " << c.decimals;
        EXPECT_NE(StringPrintfShown("%.*f", c.decimals, KaShownGon(c.gon, c.decimals)).rfind("400", 0), 0u) << c.gon;
    }
    EXPECT_EQ(StringPrintfShown("%.3f gon", KaShownGon(-1e-13, 3)), "0.000 gon");
    EXPECT_TRUE(std::isnan(KaShownGon(NAN, 3)));
}

} // namespace
