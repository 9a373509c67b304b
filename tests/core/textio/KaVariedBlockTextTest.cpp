/*
 * Builds one large block text together with the tokens and records it stands for, then checks that
 * the parser and the reader give both back. VariedText writes its tokens through Add, which
 * appends the characters and notes the expected Token in the same step, so the two stay in step.
 * Varied() builds the text once and both tests share it. The first test compares KaParser's tokens
 * one by one, line numbers included; the second reads the text from a file with KaReader, collects
 * the POINT records in PointReader and compares them field by field.
 */
#include "core/objects/KaObject.h"
#include "core/textio/KaExactNumber.h"
#include "core/textio/KaParser.h"
#include "core/textio/KaQuotedText.h"
#include "core/textio/KaReader.h"
#include "core/util/KaTextCodec.h"

#include "tests/core/textio/TextFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace varied_block_text_test {
namespace {

// A token as the parser must deliver it, with the line it stands on.
struct Token {
    eKaTokentype type = KaTokOther;
    std::string text;
    // Doubles are kept as bits so that the defaulted comparison tells 0.0 from -0.0. For keywords,
    // strings and braces the value stays zero, so the parser must report +0.0 there and not the
    // number of an earlier token.
    std::uint64_t numberBits = 0;
    std::int32_t integer = 0;
    std::int32_t line = 0;

    bool operator==(const Token&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Token& token)
{
    return os << "{type " << token.type << " '" << token.text.substr(0, 40) << "' number "
              << std::bit_cast<double>(token.numberBits) << " int " << token.integer << " line " << token.line
              << "}";
}

// One POINT record of the file, as written and as it must read back.
struct Point {
    KaObject object;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double height = 0.0;
    std::int32_t flags = 0;
    std::uint32_t mask = 0;
    bool on = false;
    std::string code;
    std::wstring label;
    double big = 0.0;
    double dx = 0.0;
    double dy = 0.0;
};

bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The low 32 bits of the integer a decimal text (optional sign, digits) stands for.
std::int32_t Low32Bits(const std::string& text)
{
    // Unsigned arithmetic wraps at 2^32, so higher digits drop out without undefined overflow:
    // "4294967296" gives 0, and "-2147483649" gives 2147483649, negated to 2147483647.
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            value = value * 10u + static_cast<std::uint32_t>(c - '0');
    }
    return static_cast<std::int32_t>(text[0] == '-' ? 0u - value : value);
}

// A block text of many varied point records, built together with its tokens and records: separators,
// line ends and comments vary; names hold umlauts, quotes and percent signs; numbers are negative, huge,
// tiny, integral and written both as integers and as floats.
class VariedText {
public:
    VariedText()
    {
        Comment("; varied records");
        for (std::uint32_t i = 0; i < kRecords; ++i)
            Record(i);
        // The last line has no line feed.
        Keyword("END");
    }

    const std::string& Text() const { return m_text; }
    const std::vector<Token>& Tokens() const { return m_tokens; }
    const std::vector<Point>& Points() const { return m_points; }

private:
    static constexpr std::uint32_t kRecords = 3000;

    void Record(std::uint32_t i)
    {
        Point point;
        point.object = KaObject(static_cast<unsigned int>(m_random()), Name(i));
        point.x = Double();
        point.y = Double();
        point.z = Double();
        // Every third height is a whole number of 32-bit size, which can be written without a
        // point, so that a double field is also read from integer tokens.
        point.height = i % 3 == 0 ? static_cast<double>(static_cast<std::int32_t>(m_random())) : Double();
        point.flags = static_cast<std::int32_t>(m_random());
        // The top bit is set so that the mask is at least 2147483648, more than a std::int32_t
        // holds: 4294967295 is expected as -1 from the token's GetInt, yet as 4294967295 in the
        // record.
        point.mask = static_cast<std::uint32_t>(m_random() | 0x80000000u);
        point.on = (m_random() & 1) != 0;
        point.code = kCodes[i % std::size(kCodes)];
        point.label = string2wstring(kCodes[(i + 1) % std::size(kCodes)]);
        point.dx = Double();
        point.dy = -std::abs(Double());

        if (i % 7 == 0)
            Comment(i % 14 == 0 ? "! record " + std::to_string(i) : ";");
        if (i == kRecords / 2)
            Comment("; " + std::string(8000, '#'));
        Keyword("POINT");
        Open();
        EndLine();

        Keyword("ID");
        Integer(std::to_string(point.object.GetId()));
        // The name may hold double quotes and is encoded before String wraps it. The code and the
        // label below go in as they stand, so "%22 bleibt" must come back unchanged.
        String(KaEncodeQuotedText(wstring2string(point.object.GetName())));
        EndLine();
        Keyword("XYZ");
        Number(point.x);
        Number(point.y);
        Number(point.z);
        EndLine();
        Keyword("HEIGHT");
        Number(point.height);
        EndLine();
        Keyword("FLAGS");
        Integer(std::to_string(point.flags));
        Keyword("MASK");
        Integer(std::to_string(point.mask));
        EndLine();
        Keyword("ON");
        Integer(point.on ? "1" : "0");
        EndLine();
        Keyword("CODE");
        String(point.code);
        Keyword("LABEL");
        String(wstring2string(point.label));
        EndLine();
        // Integers beyond 64 bits, written as integers.
        const std::string big = kBigIntegers[i % std::size(kBigIntegers)];
        point.big = kBigValues[i % std::size(kBigValues)];
        Keyword("BIG");
        Integer(big, point.big);
        EndLine();
        // An unknown keyword and its value, skipped by the reader.
        Keyword("NOTE");
        // For record 0 this is "-0", an integer token whose double value is -0.0, so the parser
        // has to keep the sign even here.
        Integer("-" + std::to_string(i));
        EndLine();
        Keyword("OFFSET");
        Open();
        Keyword("DX");
        Number(point.dx);
        Keyword("DY");
        Number(point.dy);
        Close();
        EndLine();
        Close();
        EndLine();
        m_points.push_back(point);
    }

    std::wstring Name(std::uint32_t i)
    {
        std::wstring name = kNames[i % std::size(kNames)];
        if (i == kRecords / 3)
            name += std::wstring(3000, L'\u00F6');
        return name + L" " + std::to_wstring(i);
    }

    // Finite doubles of every size and sign: special values first, then random bit patterns.
    double Double()
    {
        // Record 0 takes five of the 26 special values, since its height is drawn elsewhere;
        // records 1 and 2 take six each, record 3 five, and the list runs out in record 4. dy goes
        // through -abs, so record 0 turns the 0.1 it draws into -0.1.
        if (m_special < std::size(kSpecial))
            return kSpecial[m_special++];
        switch (m_random() % 4) {
        case 0:
            return static_cast<double>(static_cast<std::int64_t>(m_random())) / 1024.0;
        case 1:
            return static_cast<double>(static_cast<std::int32_t>(m_random()));
        default:
            // A pattern with all exponent bits set, about one in 2048, is an infinity or a NaN and
            // is drawn again, so that only finite numbers reach the text.
            for (;;) {
                const double value = std::bit_cast<double>(m_random());
                if (std::isfinite(value))
                    return value;
            }
        }
    }

    void Separator()
    {
        if (m_atLineStart) {
            m_text += m_indent;
            m_atLineStart = false;
            return;
        }
        m_text += kSeparators[m_separator++ % std::size(kSeparators)];
    }

    void Add(const std::string& written, Token token)
    {
        Separator();
        m_text += written;
        token.line = m_line;
        m_tokens.push_back(token);
    }

    void Keyword(const std::string& text) { Add(text, {KaTokKeyword, text}); }

    void Integer(const std::string& text, double value)
    {
        Add(text, {KaTokInt, text, std::bit_cast<std::uint64_t>(value), Low32Bits(text)});
    }
    void Integer(const std::string& text)
    {
        double value = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        Integer(text, value);
    }

    // The shortest text that reads back as value, as the writer writes it.
    void Number(double value)
    {
        std::ostringstream written;
        KaWriteExactNumber(written, value);
        // The first character of the writer's output is dropped because Separator puts its own
        // blanks ahead of each token. This relies on the writer starting with one character that
        // is not part of the number.
        const std::string text = written.str().substr(1);
        if (text.find_first_of(".eE") == std::string::npos)
            Integer(text, value);
        else
            Add(text, {KaTokFloat, text, std::bit_cast<std::uint64_t>(value)});
    }

    // The expected text is what stands between the quotes, still encoded. Nothing is escaped here,
    // so a caller's text must hold no double quote.
    void String(const std::string& text) { Add('"' + text + '"', {KaTokString, text}); }

    void Open()
    {
        Add("{", {KaTokBlockOpen, " "});
        m_indent += "\t  ";
    }
    void Close()
    {
        // Three characters match the tab and two blanks added by Open. They go first so that a
        // closing brace at a line start lines up with its keyword.
        m_indent.resize(m_indent.size() - 3);
        Add("}", {KaTokBlockClose, " "});
    }

    void Comment(const std::string& text)
    {
        if (!m_atLineStart)
            EndLine();
        m_text += text;
        m_atLineStart = false;
        EndLine();
    }

    // Line feeds and carriage return line feeds by turns, now and then after a comment or blanks.
    void EndLine()
    {
        switch (m_line % 5) {
        case 1:
            m_text += " ; comment \"not a string\" { }";
            break;
        case 3:
            m_text += " \t ";
            break;
        default:
            break;
        }
        m_text += m_line % 2 == 0 ? "\r\n" : "\n";
        ++m_line;
        m_atLineStart = true;
    }

    static constexpr const char* kSeparators[] = {" ", "\t", "   ", " \t "};
    // The second literal is split after \x9F because a hex escape takes in as many hex digits as
    // follow, and the "e" of "en" would count as one.
    static constexpr const char* kCodes[] = {
        "Mauer", "T\xC3\xBCr \xC3\x84u\xC3\x9F" "en", "'einfach'", "100% sicher", "%22 bleibt", "",
        "\xE2\x82\xAC 12,50", "\xF0\x9F\x93\x90 Winkel", "a;b!c{d}",
    };
    static constexpr const wchar_t* kNames[] = {
        L"P", L"M\u00FCller", L"Pfeiler \"A\"", L"\"", L"Stra\u00DFe 7 %22 %25 %", L"\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC",
        L"Ecke \"Nord\"; {1}", L"\u20AC\U0001F4D0", L"",
    };
    // Paired by index with kBigValues, so both lists need the same length and order.
    // 9007199254740993 lies halfway between two doubles and rounds to 9007199254740992.0, which
    // the reader must hit too.
    static constexpr const char* kBigIntegers[] = {
        "123456789012345678901", "-98765432109876543210987", "18446744073709551616", "9007199254740993",
        "-2147483649", "4294967296",
    };
    static constexpr double kBigValues[] = {
        123456789012345678901.0, -98765432109876543210987.0, 18446744073709551616.0, 9007199254740993.0,
        -2147483649.0, 4294967296.0,
    };
    static constexpr double kSpecial[] = {
        0.0, -0.0, 1.0, -1.0, 0.1, -0.1, 1e22, 1e23, -1e300, std::numeric_limits<double>::max(),
        std::numeric_limits<double>::lowest(), std::numeric_limits<double>::min(),
        -std::numeric_limits<double>::denorm_min(), 4.9406564584124654e-324, 2.2250738585072009e-308,
        9007199254740992.0, 9007199254740994.0, 4294967295.0, -2147483648.0, 2147483648.0, 4500000.123456789,
        -5300000.987654321, 123456789012345680000.0, 0.30000000000000004, 5e-324, 1.7976931348623157e308,
    };

    // A fixed seed and an engine whose output the C++ standard lays down give the same draws in
    // every run.
    std::mt19937_64 m_random{20261217};
    std::size_t m_special = 0;
    std::size_t m_separator = 0;
    std::string m_text;
    std::string m_indent;
    bool m_atLineStart = true;
    std::int32_t m_line = 1;
    std::vector<Token> m_tokens;
    std::vector<Point> m_points;
};

const VariedText& Varied()
{
    static const VariedText text;
    return text;
}

TEST(KaVariedBlockText, ParserGivesEveryTokenWithItsValueAndLine)
{
    const VariedText& varied = Varied();
    std::istringstream stream(varied.Text());
    KaParser parser;
    std::vector<Token> tokens;
    for (parser.ParseForToken(stream); parser.GetToken().GetType() != KaTokEOF; parser.ParseForToken(stream)) {
        const KaParserToken& token = parser.GetToken();
        const bool integer = token.GetType() == KaTokInt;
        tokens.push_back({token.GetType(), token.GetString(), std::bit_cast<std::uint64_t>(token.GetNumber()),
                          integer ? token.GetInt() : 0, parser.GetStatus().GetLineNumber()});
    }
    ASSERT_EQ(tokens.size(), varied.Tokens().size());
    for (std::size_t i = 0; i < tokens.size(); ++i)
        ASSERT_EQ(tokens[i], varied.Tokens()[i]) << "token " << i;
    EXPECT_EQ(parser.GetStatus().GetTokenNumber(), static_cast<std::int32_t>(tokens.size()));
    EXPECT_EQ(parser.GetOpenBlocks(), 0);
}

// Reads the POINT records with a keyword of every kind, a Link that reads tokens one by one and a nested
// block with keywords of its own.
class PointReader : public LinkHdl {
public:
    std::vector<Point> points;

    std::int32_t ReadPoint(void* argument)
    {
        auto* object = static_cast<KaReaderObject*>(argument);
        // Reset before the keywords below take addresses inside m_point, so that a value missing
        // from a record shows its default and not the value of the record before.
        m_point = Point();
        KaReaderObject keywords[] = {
            {"ID", Link(this, &PointReader::ReadId)},
            {"XYZ", Link(this, &PointReader::ReadXyz)},
            {"HEIGHT", &m_point.height},
            {"FLAGS", &m_point.flags},
            {"MASK", &m_point.mask},
            {"ON", &m_point.on},
            {"CODE", &m_point.code},
            {"LABEL", &m_point.label},
            {"BIG", &m_point.big},
            {"OFFSET", Link(this, &PointReader::ReadOffset)},
        };
        for (KaReaderObject& keyword : keywords)
            object->RegisterObject(keyword);
        // The keywords write through pointers into m_point while this call runs, as do the Link
        // methods, so the record is complete and can be copied only after it returns.
        object->DoProcess();
        points.push_back(m_point);
        return 1;
    }

private:
    std::int32_t ReadId(void* argument)
    {
        auto* object = static_cast<KaReaderObject*>(argument);
        m_point.object.Read(object);
        object->GetReader()->GetParser().SkipNextParse(true);
        return 1;
    }

    std::int32_t ReadXyz(void* argument)
    {
        KaStreamParser tokens = static_cast<KaReaderObject*>(argument)->GetStreamParser();
        m_point.x = KaReadExactNumber(tokens);
        m_point.y = KaReadExactNumber(tokens);
        // The third number is taken with PeekNumber, the first two with KaReadExactNumber; the
        // test asks for the exact bits from both ways.
        m_point.z = tokens.PeekNumber();
        return 1;
    }

    std::int32_t ReadOffset(void* argument)
    {
        auto* object = static_cast<KaReaderObject*>(argument);
        KaReaderObject x("DX", &m_point.dx);
        KaReaderObject y("DY", &m_point.dy);
        object->RegisterObject(x);
        object->RegisterObject(y);
        return object->DoProcess();
    }

    Point m_point;
};

TEST(KaVariedBlockText, ReaderGivesEveryRecordValueForValue)
{
    const VariedText& varied = Varied();
    const TextFile file(varied.Text());
    KaReader reader(file.WidePath());
    PointReader records;
    KaReaderObject point("POINT", Link(&records, &PointReader::ReadPoint));
    reader.RegisterObject(point);
    EXPECT_EQ(reader.DoProcess(true), 1);
    // Each record holds the unregistered keyword NOTE with a value, and skipping it must not count
    // as an error.
    EXPECT_EQ(reader.GetReadErrorCount(), 0);

    ASSERT_EQ(records.points.size(), varied.Points().size());
    for (std::size_t i = 0; i < records.points.size(); ++i) {
        const Point& read = records.points[i];
        const Point& written = varied.Points()[i];
        EXPECT_EQ(read.object.GetId(), written.object.GetId()) << i;
        EXPECT_EQ(read.object.GetName(), written.object.GetName()) << i;
        // Pointers to members run the seven doubles through one bitwise check, where == would let
        // 0.0 pass for -0.0.
        for (const auto member : {&Point::x, &Point::y, &Point::z, &Point::height, &Point::big, &Point::dx, &Point::dy})
            EXPECT_TRUE(SameBits(read.*member, written.*member)) << i << ": " << read.*member << " " << written.*member;
        EXPECT_EQ(read.flags, written.flags) << i;
        EXPECT_EQ(read.mask, written.mask) << i;
        EXPECT_EQ(read.on, written.on) << i;
        EXPECT_EQ(read.code, written.code) << i;
        EXPECT_EQ(read.label, written.label) << i;
    }
}

} // namespace
} // namespace varied_block_text_test
