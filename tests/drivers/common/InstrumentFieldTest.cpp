#include "core/util/KaCLocale.h"
#include "drivers/common/InstrumentField.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

const std::string kLongest = "1234567890.1234567890123456789012"; // 33 characters

TEST(InstrumentField, NumbersAreTakenOnlyWhenTheWholeFieldIsAFiniteNumber)
{
    const struct {
        std::string field;
        std::optional<double> value;
    } cases[] = {
        {"12.345", 12.345},
        {"-0.5", -0.5},
        {"+7", 7.0},
        {".25", 0.25},
        {"3.", 3.0},
        {"1.5e-3", 0.0015},
        {"000012345", 12345.0},
        {"  12.5\r\n", 12.5},
        {"\t-1\t", -1.0},
        {kLongest.substr(1), 234567890.1234567890123456789012},
        // garbage
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"xx", std::nullopt},
        {"12abc", std::nullopt},
        {"12.3.4", std::nullopt},
        {"1 2", std::nullopt},
        {"1,5", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"-+1", std::nullopt},
        {"+", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"1e", std::nullopt},
        {"e5", std::nullopt},
        {"0x10", std::nullopt},
        {"nan", std::nullopt},
        {"NAN", std::nullopt},
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"infinity", std::nullopt},
        {"1e999", std::nullopt},
        {"-1e999", std::nullopt},
        {kLongest, std::nullopt},
        {std::string("1\0" "2", 3), std::nullopt},
        {"12>", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadInstrumentNumber(c.field), c.value) << '"' << c.field << '"';
}

TEST(InstrumentField, IntegersAreWholeNumbersInTheRangeOfInt32)
{
    const struct {
        std::string field;
        std::optional<int32_t> value;
    } cases[] = {
        {"1001", 1001},
        {"-5", -5},
        {"+12", 12},
        {"0002\r\n", 2},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"12x", std::nullopt},
        {"x12", std::nullopt},
        {"- 1", std::nullopt},
        {"nan", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadInstrumentInteger(c.field), c.value) << '"' << c.field << '"';
}

TEST(InstrumentField, DigitGroupsHoldDigitsAlone)
{
    const struct {
        std::string field;
        std::optional<int64_t> value;
    } cases[] = {
        {"090", 90},
        {"0000", 0},
        {"12345678", 12345678},
        {"999999999999999999", 999999999999999999},
        {"", std::nullopt},
        {" 90", std::nullopt},
        {"+90", std::nullopt},
        {"-9", std::nullopt},
        {"9.5", std::nullopt},
        {"0a", std::nullopt},
        {"1000000000000000000", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadInstrumentDigits(c.field), c.value) << '"' << c.field << '"';
}

TEST(InstrumentField, ReadsTheDecimalPointWhateverTheThreadsLocale)
{
    const KaCLocale german(LC_NUMERIC, "de_DE.UTF-8");
    if (std::strtod("1,5", nullptr) != 1.5)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is missing";
    EXPECT_EQ(ReadInstrumentNumber("12.345"), 12.345);
    EXPECT_EQ(ReadInstrumentNumber("12,345"), std::nullopt);
}

} // namespace
