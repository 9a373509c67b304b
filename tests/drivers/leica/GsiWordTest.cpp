#include "drivers/leica/CGsiReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

TEST(GsiWord, ClassifiesByLength)
{
    EXPECT_EQ(CGsiWord("21.322+12345678").GetKind(), CGsiWord::kGsi8);
    EXPECT_EQ(CGsiWord("21.322+12345678 ").GetKind(), CGsiWord::kGsi8);
    EXPECT_EQ(CGsiWord("21.322+12345678 ").GetText(), "21.322+12345678");
    EXPECT_EQ(CGsiWord("21.322+0000000012345678").GetKind(), CGsiWord::kGsi16);
    EXPECT_EQ(CGsiWord("21.322+0000000012345678\n").GetText(), "21.322+0000000012345678");
    for (const char* token : {"", "21.322+1234567", "21.322+123456789", "21.322+12345678x", "*21.322+0000000012345678"}) {
        const CGsiWord word(token);
        EXPECT_EQ(word.GetKind(), CGsiWord::kInvalid) << token;
        EXPECT_EQ(word.GetWordIndex(), 0) << token;
        EXPECT_FALSE(word.GetAngle()) << token;
    }
}

struct ValueCase {
    const char* word;
    std::optional<double> angle;
    std::optional<double> distance;
};

// Every data digit counts (8 in GSI-8, 16 in GSI-16), and the sign counts for lengths as for angles.
TEST(GsiWord, DecodesEveryUnitWithItsSignAndAllOfItsDigits)
{
    const ValueCase cases[] = {
        {"21.322+12345678", 123.45678 * kPi / 200, std::nullopt},
        {"21.322-12345678", -123.45678 * kPi / 200, std::nullopt},
        {"21.323+18000000", kPi, std::nullopt},
        {"21.323-0000000018000000", -kPi, std::nullopt},
        {"21.324+09030150", (90 + 30 / 60.0 + 15.0 / 3600) * kPi / 180, std::nullopt},
        {"21.324+0000000035959599", (359 + 59 / 60.0 + 59.9 / 3600) * kPi / 180, std::nullopt},
        {"21.325+32000000", kPi, std::nullopt},
        {"21.325-0000000032000000", -kPi, std::nullopt},
        {"21.322+0000000012345678", 123.45678 * kPi / 200, std::nullopt},
        {"21.322+0000000112345678", 1123.45678 * kPi / 200, std::nullopt},
        {"31..00+00012345", std::nullopt, 12.345},
        {"31..00-00005000", std::nullopt, -5.0},
        {"31..00+0000000100005000", std::nullopt, 100005.0},
        {"31..01+00010000", std::nullopt, 10 * 0.3048},
        {"31..01-0000000012345000", std::nullopt, -12345 * 0.3048},
        {"31..06+00123456", std::nullopt, 12.3456},
        {"31..06+0000000123456789", std::nullopt, 12345.6789},
        {"31..07+00010000", std::nullopt, 0.3048},
        {"31..07+0000001234567890", std::nullopt, 123456.789 * 0.3048},
        {"31..08+00123456", std::nullopt, 1.23456},
        {"31..08+0000000000123456", std::nullopt, 1.23456},
        {"31..08+0000001234567891", std::nullopt, 12345.67891},
        {"87..10-00001500", std::nullopt, -1.5},
        {"87..10-0000000000001500", std::nullopt, -1.5},
        {"31..09+00123456", std::nullopt, std::nullopt},
        {"21.320+12345678", std::nullopt, 12345.678},
    };
    for (const auto& c : cases) {
        const CGsiWord word(c.word);
        ASSERT_TRUE(word.IsValid()) << c.word;
        EXPECT_EQ(word.GetAngle().has_value(), c.angle.has_value()) << c.word;
        if (c.angle && word.GetAngle()) {
            EXPECT_NEAR(*word.GetAngle(), *c.angle, 1e-12) << c.word;
        }
        EXPECT_EQ(word.GetDistance().has_value(), c.distance.has_value()) << c.word;
        if (c.distance && word.GetDistance()) {
            EXPECT_NEAR(*word.GetDistance(), *c.distance, 1e-9) << c.word;
        }
    }
}

TEST(GsiWord, ReadsIndexPointNumberAndCodeText)
{
    const CGsiWord id("110001+00000123");
    EXPECT_EQ(id.GetWordIndex(), 11);
    EXPECT_EQ(id.GetPointNumber(), 123);
    // A GSI-16 point number is right-aligned in its sixteen characters, all of which count.
    EXPECT_EQ(CGsiWord("110001+0000000000004711").GetPointNumber(), 4711);
    EXPECT_EQ(CGsiWord("110001+0000001234567890").GetPointNumber(), 1234567890);
    EXPECT_EQ(CGsiWord("110001+0000004711").GetPointName(), "") << "a number has no name";
    // An id with letters, or with more digits than a number holds, is kept as a name.
    const std::pair<const char*, const char*> names[] = {{"110001+00000000GDEM5415", "GDEM5415"},
                                                         {"110001+0000A123", "A123"},
                                                         {"110001+K1200000", "K1200000"},
                                                         {"110001+0000009876543210", "9876543210"},
                                                         {"110001+WALL.NORTH.EAST.", "WALL.NORTH.EAST."}};
    for (const auto& [word, name] : names) {
        EXPECT_FALSE(CGsiWord(word).GetPointNumber()) << word;
        EXPECT_EQ(CGsiWord(word).GetPointName(), name) << word;
    }
    EXPECT_EQ(CGsiWord("41....+000000PP").GetCodeText(), "PP");
    EXPECT_EQ(CGsiWord("41....+00P0P000").GetCodeText(), "P0P000");
    EXPECT_EQ(CGsiWord("41....+00000000").GetCodeText(), "");
    EXPECT_EQ(CGsiWord("41....+0000000000000R_FIX").GetKind(), CGsiWord::kInvalid);
    EXPECT_EQ(CGsiWord("41....+00000000000R_FIX").GetCodeText(), "R_FIX");
}

// The data of a word are decimal digits: a word whose data (or word index) hold anything else gives no
// value of that kind.
TEST(GsiWord, GarbageDataGivesNoValue)
{
    for (const char* text : {"21.322+1234567x", "21.322+12 45678", "21.322+-2345678", "21.322+nan00000",
                             "21.324+0903015.", "21.322+0000000000000inf", "31..00+0001234x", "31..08+ 0123456",
                             "31..00 00012345", "21.322x12345678"}) {
        const CGsiWord word(text);
        ASSERT_TRUE(word.IsValid()) << text;
        EXPECT_FALSE(word.GetAngle()) << text;
        EXPECT_FALSE(word.GetDistance()) << text;
    }
    for (const char* text : {"110001+0000A123", "110001+0000012 ", "110001+-0000012", "110001+00000000000012x3"})
        EXPECT_FALSE(CGsiWord(text).GetPointNumber()) << text;
    for (const char* text : {"2x.322+12345678", " 1.322+12345678", "-1.322+12345678"})
        EXPECT_EQ(CGsiWord(text).GetWordIndex(), 0) << text;
}

std::vector<std::string> ReadAll(const std::string& text, std::vector<std::size_t>* ends = nullptr)
{
    CGsiReader reader(text);
    std::vector<std::string> words;
    std::size_t offset = 0;
    while (const CGsiWord* word = reader.NextWord(offset)) {
        words.push_back(word->IsValid() ? word->GetText() : "<invalid>");
        if (ends)
            ends->push_back(offset);
    }
    EXPECT_EQ(offset, text.size());
    return words;
}

TEST(GsiReader, ReadsWordsSeparatedByWhiteSpaceAndDropsAnInvalidLastToken)
{
    std::vector<std::size_t> ends;
    EXPECT_EQ(ReadAll(" 110001+00000123\t21.322+12345678\r\n", &ends),
              (std::vector<std::string>{"110001+00000123", "21.322+12345678"}));
    EXPECT_EQ(ends, (std::vector<std::size_t>{16, 32}));
    EXPECT_EQ(ReadAll("110001+00000123 junk 21.322+12345678 tail"),
              (std::vector<std::string>{"110001+00000123", "<invalid>", "21.322+12345678"}));
    EXPECT_TRUE(ReadAll("").empty());
    EXPECT_TRUE(ReadAll(" \r\n\v\f ").empty());
}

TEST(GsiReader, ReadsTheFirstWordOfAGsi16RecordAfterItsStar)
{
    EXPECT_EQ(ReadAll("*110001+0000000000000123 21.322+0000000012345678 \r\n*110002+0000000000000124"),
              (std::vector<std::string>{"110001+0000000000000123", "21.322+0000000012345678",
                                        "110002+0000000000000124"}));
}

TEST(GsiReader, SkipsAnOverlongRunWhole)
{
    const std::string run(5000, '1');
    EXPECT_EQ(ReadAll(run + " 21.322+12345678"), (std::vector<std::string>{"<invalid>", "21.322+12345678"}));
}

} // namespace
