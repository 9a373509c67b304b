// Keywords of a record whose values are read braced or not.

#include "core/objects/LinkHdl.h"
#include "core/textio/KaReader.h"
#include "core/textio/KaRecordKeywords.h"
#include "core/textio/KaStreamParser.h"

#include "tests/core/textio/ReadWithKeywords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The record "R { ... }" with a pair, a one-token value, a block and plain values.
class KeywordRecord : public LinkHdl {
public:
    std::int32_t first = -1, second = -1;
    std::string token;
    std::vector<double> block;
    double number = 0;
    std::wstring text;
    bool flag = false;

    std::int32_t Read(void* reader)
    {
        KaRecordKeywords keywords(static_cast<KaReaderObject*>(reader));
        keywords.Value("PAIR", [this](KaReaderObject* o) {
            KaStreamParser tokens = o->GetStreamParser();
            first = tokens.GetInt();
            second = tokens.GetInt();
        });
        keywords.Token("TOKEN", [this](KaReaderObject* o) { token = o->GetStreamParser().GetParser().GetTokenString(); });
        keywords.Block("BLOCK", [this](KaReaderObject* o) {
            KaStreamParser tokens = o->GetStreamParser();
            while (tokens.GetParser().GetToken().GetType() != KaTokBlockClose)
                block.push_back(tokens.GetNumber());
        });
        keywords.Value("NUMBER", &number);
        keywords.Value("TEXT", &text);
        keywords.Value("FLAG", &flag);
        return keywords.DoProcess();
    }
};

TEST(KaRecordKeywords, ValuesBracedOrNot)
{
    const struct {
        const char* text;
        std::int32_t first, second;
        const char* token;
        std::size_t errors;
    } cases[] = {
        {"R { PAIR 1 2 TOKEN \"a\" BLOCK { 1 2 3 } NUMBER 2.5 TEXT \"T%22x\" FLAG 1 }", 1, 2, "a", 0},
        {"R {\n PAIR { 1 2 }\n TOKEN { \"a\" }\n BLOCK { 1 2 3 }\n NUMBER { 2.5 }\n TEXT \"T%22x\"\n FLAG { 1 }\n}", 1, 2,
         "a", 0},
        {"R { NUMBER 2.5 TEXT \"T%22x\" FLAG 1 BLOCK { 1 2 3 } TOKEN \"a\" PAIR 1 2 }", 1, 2, "a", 0},
        // A braced value with more than it takes is noted; the walk stops there.
        {"R { PAIR { 1 2 3 } TOKEN \"a\" }", 1, 2, "", 1},
    };
    for (const auto& c : cases) {
        KeywordRecord record;
        KaReaderObject keyword("R", Link(&record, &KeywordRecord::Read));
        EXPECT_EQ(ReadWithKeywords(c.text, {&keyword}).size(), c.errors) << c.text;
        EXPECT_EQ(record.first, c.first) << c.text;
        EXPECT_EQ(record.second, c.second) << c.text;
        EXPECT_EQ(record.token, c.token) << c.text;
        if (c.errors == 0) {
            EXPECT_EQ(record.block, (std::vector<double>{1, 2, 3})) << c.text;
            EXPECT_EQ(record.number, 2.5) << c.text;
            EXPECT_EQ(record.text, L"T\"x") << c.text;
            EXPECT_TRUE(record.flag) << c.text;
        }
    }
}

// A record whose keyword stands without braces reads on where it stands; the keywords it registered for
// its values end with it, so the same keyword met later outside the record is unknown and skipped, not a
// call into the gone record's keyword table.
TEST(KaRecordKeywords, ARecordWithoutBracesTakesItsKeywordsAlong)
{
    const struct {
        const char* text;
        double number;
    } cases[] = {
        {"R NUMBER 2.5 } NUMBER 7.5 FLAG 1", 2.5},
        {"R EGIONACTIV 0 } NUMBER 7.5 R { NUMBER 3.5 } NUMBER 8.5", 3.5},
        {"R NUMBER { 2.5 } } R NUMBER 4.5 } PAIR 1 2", 4.5},
    };
    for (const auto& c : cases) {
        KeywordRecord record;
        KaReaderObject keyword("R", Link(&record, &KeywordRecord::Read));
        ReadWithKeywords(c.text, {&keyword});
        EXPECT_EQ(record.number, c.number) << c.text;
        EXPECT_FALSE(record.flag) << c.text;
        EXPECT_EQ(record.first, -1) << c.text;
    }
}

} // namespace
