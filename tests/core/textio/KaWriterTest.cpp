#include "core/objects/KaObject.h"
#include "core/textio/KaStreamFormat.h"
#include "core/textio/KaWriter.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <locale>
#include <sstream>
#include <string>

namespace {

// Digits grouped by three with a point, as in German.
class GroupedDigits : public std::numpunct<char> {
protected:
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

class KaWriterTest : public testing::Test {
protected:
    void SetUp() override { KaWriterReset(); }
    void TearDown() override { KaWriterReset(); }
};

TEST_F(KaWriterTest, BlocksIndentFourBlanksPerLevel)
{
    std::ostringstream os;
    os << "A" << KaBeginBlockNL << "B" << KaBeginBlockNL << "C" << KaEndBlockNL << KaEndBlockNL << Kaendl
       << KaBeginBlock << "D" << KaEndBlock << KaComment << "note";
    EXPECT_EQ(os.str(), "A{\n    B{\n        C\n    }\n}\n{D}; note");
}

TEST_F(KaWriterTest, LevelNeverDropsBelowZero)
{
    std::ostringstream os;
    os << KaEndBlockNL << KaTabMinus << KaTabPlus << KaTabPlus << Kaendl << "x";
    EXPECT_EQ(os.str(), "\n}\n        x");
    KaWriterReset();
    os.str("");
    os << Kaendl << "y";
    EXPECT_EQ(os.str(), "\ny");
}

TEST_F(KaWriterTest, ColumnWidths)
{
    struct Case {
        std::ostream& (*manipulator)(std::ostream&);
        std::string written;
    };
    const Case cases[] = {
        {s2, "7 |"}, {s4, "7   |"}, {s8, "7       |"}, {s10, "7         |"}, {s12, "7           |"},
        {s14, "7             |"}, {s16, "7               |"}, {s20, std::string("7") + std::string(19, ' ') + "|"},
        {s30, std::string("7") + std::string(29, ' ') + "|"}, {s34, std::string("7") + std::string(33, ' ') + "|"},
        {w4, "    7|"}, {w5, "     7|"}, {w6, std::string(8, ' ') + "7|"}, {w8, std::string(10, ' ') + "7|"},
        {w10, std::string(12, ' ') + "7|"}, {w12, std::string(16, ' ') + "7|"}, {w14, std::string(18, ' ') + "7|"},
        {w16, std::string(21, ' ') + "7|"}, {w19, std::string(24, ' ') + "7|"},
    };
    for (const Case& c : cases) {
        std::ostringstream os;
        os << c.manipulator << 7 << "|";
        EXPECT_EQ(os.str(), c.written);
    }
}

TEST_F(KaWriterTest, PrecisionAndAlignment)
{
    std::ostringstream os;
    os << p4 << w16 << 1.5 << w16 << 3.14159265 << p16 << w19 << 0.1 << s8 << "ab" << right << std::setw(4) << 1
       << left << std::setw(3) << 2 << "|";
    EXPECT_EQ(os.str(), std::string(19, ' ') + "1.5" + std::string(17, ' ') + "3.142" + std::string(22, ' ') + "0.1" +
                            "ab      " + "   1" + "2  |");
}

TEST_F(KaWriterTest, ObjectIdAndName)
{
    struct Case {
        unsigned int id;
        std::wstring name;
        std::string written;
    };
    const Case cases[] = {
        {7, L"P1", "    7 \"P1\""},
        {123456, L"", " 123456 \"\""},
        {4294967295u, L"\u00C4rger", " 4294967295 \"\xC3\x84rger\""},
        {12, L"Zoll \"12\"", "   12 \"Zoll %2212%22\""},
    };
    for (const Case& c : cases) {
        std::ostringstream os;
        // Digit grouping of the stream's locale does not reach the id.
        os.imbue(std::locale(std::locale::classic(), new GroupedDigits));
        KaObject(c.id, c.name).Write(os);
        EXPECT_EQ(os.str(), c.written);
    }
}

} // namespace
