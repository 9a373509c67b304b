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

} // namespace
