#include "core/objects/LinkHdl.h"
#include "core/textio/KaExactNumber.h"
#include "core/textio/KaReader.h"
#include "core/textio/KaWriter.h"

#include "tests/core/textio/TextFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The numbers of the "VALUES { ... }" block of a text, and the reader's errors.
class Values : public LinkHdl {
public:
    explicit Values(const std::string& text)
    {
        TextFile file(text);
        KaReader reader(file.WidePath());
        KaReaderObject keyword("VALUES", Link(this, &Values::Read));
        reader.RegisterObject(keyword);
        reader.DoProcess(true);
        errors = reader.GetReadErrorCount();
    }

    std::vector<double> read;
    int errors = 0;

private:
    std::int32_t Read(void* argument)
    {
        KaStreamParser tokens = static_cast<KaReaderObject*>(argument)->GetStreamParser();
        while (tokens.GetParser().GetToken().GetType() != KaTokBlockClose)
            read.push_back(KaReadExactNumber(tokens));
        return 1;
    }
};

std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

TEST(KaExactNumber, EveryDoubleReadsBackBitForBit)
{
    const double values[] = {
        0.0, -0.0, 1.0, -2.5, 0.1 + 0.2, 1000.5, 2000.25, 1.55, 1.0 / 3.0, 2.0 / 3.0 * 1e-7,
        123456789012345678.0,   // fixed notation with more digits than an int holds
        9007199254740993.0,     // above 2^53
        1e300, -1e-300, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
        std::numeric_limits<double>::lowest(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 4294967296.0,
        -2147483649.0};
    // The stream's locale plays no part: a German one must not turn a decimal point into a comma.
    std::ostringstream text;
    try {
        text.imbue(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "the locale de_DE.UTF-8 is missing";
    }
    text << "VALUES " << KaBeginBlock;
    for (const double value : values)
        KaWriteExactNumber(text, value);
    text << KaEndBlock << '\n';
    EXPECT_EQ(text.str().find(','), std::string::npos) << text.str();
    EXPECT_NE(text.str().find(" 0.30000000000000004 "), std::string::npos) << text.str();
    EXPECT_NE(text.str().find(" \"inf\" \"-inf\" \"nan\" "), std::string::npos) << text.str();

    const Values block(text.str());
    EXPECT_EQ(block.errors, 0);
    ASSERT_EQ(block.read.size(), std::size(values));
    for (std::size_t i = 0; i < block.read.size(); ++i) {
        if (std::isnan(values[i]))
            EXPECT_TRUE(std::isnan(block.read[i])) << i;
        else
            EXPECT_EQ(Bits(block.read[i]), Bits(values[i])) << i << ": " << values[i];
    }
}

TEST(KaExactNumber, OtherTextsAreNoNumber)
{
    for (const char* token : {"\"NaN\"", "\"infinity\"", "\"1.5\"", "abc"}) {
        SCOPED_TRACE(token);
        const Values block(std::string("VALUES { 1.5 ") + token + " }\n");
        EXPECT_EQ(block.errors, 1);
        EXPECT_EQ(block.read, std::vector<double>{1.5});
    }
}

} // namespace
