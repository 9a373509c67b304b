/*
 * Pins the bytes that the text writer and the binary record produce for one list of awkward
 * points, and checks what the readers make of them. Each text test hands WriteFile or ReadFile a
 * table of columns, which sets the fields of a line and their order. The reading tests also build
 * files by hand to cover number spellings, separators, line ends and very long lines. A line with
 * a number that cannot be held gives no point, so the expected lists are at times shorter than the
 * files. When an expected string, size or checksum here no longer fits, the stored format has
 * changed.
 */
#include "core/container/KaCalcCRC32.h"
#include "core/points/KaPointList.h"
#include "core/points/KaPointRWMask.h"
#include "core/util/KaNumberText.h"

#include "tests/core/points/PointSamples.h"
#include "tests/support/RecordContainer.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The coordinate file's and the binary record's bytes and values pinned on a varied list, so that faster
// writing and reading cannot change them.

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace coo_file_same_test {
namespace {

using Table = TKaFormatTable<eKaPointRWMask>;

// Gives the file's bytes unchanged: binary mode keeps a "\r" that text mode on Windows would drop,
// so the comparison sees the real line ends.
std::string Content(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A table is passed as a bare pointer without a length, so it must end with KaPointRWEnd. The
// order of the entries is the order of the fields in a line.
const eKaPointRWMask kEveryColumn[] = {
    KaPointRWId,    KaPointRWName,   KaPointRWFlag,  KaPointRWControlNumber, KaPointRWControl123, KaPointRWObject,
    KaPointRWPhoto, KaPointRWCamera, KaPointRWX,     KaPointRWY,             KaPointRWZ,          KaPointRWDx,
    KaPointRWDy,    KaPointRWDz,     KaPointRWDs,    KaPointRWRedu1,         KaPointRWRedu2,      KaPointRWRedu3,
    KaPointRWColor, KaPointRWImageCount, KaPointRWVx, KaPointRWVy,           KaPointRWVz,         KaPointRWZero,
    KaPointRWEnd};

// Umlauts and quotes in names, negative, huge and tiny numbers, long ids.
KaPointList VariedPoints()
{
    KaPointList list;
    // The name holds quotes, a semicolon, a comma and blanks, which all have a meaning in the text
    // format, besides letters outside ASCII.
    list.Add(FullPoint(1, L"Gr\u00FC\u00DFe \"Nord\"; S\u00FCd, \u00C4u\u00DFeres"));
    // The largest id that 32 bits hold; it must not come out as -1.
    list.Add(KaPoint(4294967295u, -4512345.678901234, 5398765.4321, -0.0004, 7));
    // The largest double, its negative and the smallest double above zero.
    list.Add(KaPoint(2, 1.7976931348623157e308, -1.7976931348623157e308, 4.9406564584124654e-324, 3));
    // 0.1 + 0.2 is 0.30000000000000004, but sixteen digits write it as 0.3. Such a value does not
    // come back from a text file as the same double.
    list.Add(KaPoint(3, 123456789012345678.0, -1e-300, 0.1 + 0.2, 1));
    // Id 0 is an ordinary id here. The name is two quote characters, which must stay distinct from
    // an empty name, and the colour has all its bits set.
    KaPoint named(0, -1.0 / 3.0, 2.0 / 3.0, 1e21, 0);
    named.SetName(L"\"\"");
    named.dx = -12345.6789e-5;
    named.SetColor(0xFFFFFFFFu);
    list.Add(named);
    list.Add(FullPoint(99, L"Punkt \u00D6\u00C4\U0001F600 \"x\""));
    return list;
}

// A file name, the columns to write and the exact bytes expected.
struct Case {
    const char* file;
    const eKaPointRWMask* table;
    std::string bytes;
};

} // namespace

TEST(KaCooFileSame, WritesTheBytesItAlwaysWrote)
{
    ScopedTempFolder folder;
    // Quotes inside a name are written as %22, so the name "" of point 0 becomes "%22%22" while an
    // empty name is just "". Some literals are split, as in "\x9F" "e", because a hex escape takes
    // in every hex digit that follows. Control flags print as the numbers of their set bits: 6
    // gives 23, 7 gives 123. The distance column is the length of dx, dy and dz, so 0.001, -0.002,
    // 0.003 give 0.003741657386773941. The last line has no line end.
    const Case cases[] = {
        {"varied.coo", kKaCooColumns,
              "          1   23                 1.125             -25000000                 1e-09\n"
              " 4294967295  123    -4512345.678901234          5398765.4321               -0.0004\n"
              "          2   12 1.797693134862316e+308 -1.797693134862316e+308 4.940656458412465e-324\n"
              "          3    1 1.234567890123457e+17               -1e-300                   0.3\n"
              "          0    0   -0.3333333333333333    0.6666666666666666                 1e+21\n"
              "         99   23                99.125             -25000000                 1e-09"},
        {"varied.coo2", kKaCoo2Columns,
              "          1 \"Gr\xC3\xBC\xC3\x9F" "e %22Nord%22; S\xC3\xBC" "d, \xC3\x84u\xC3\x9F" "eres\"                    0.001                   -0.002                    0.003            2147483653              10531009\n"
              " 4294967295 \"\"                                           0                        0                        0                     0                     0\n"
              "          2 \"\"                                           0                        0                        0                     0                     0\n"
              "          3 \"\"                                           0                        0                        0                     0                     0\n"
              "          0 \"%22%22\"                          -0.123456789                        0                        0                     0            4294967295\n"
              "         99 \"Punkt \xC3\x96\xC3\x84\xF0\x9F\x98\x80 %22x%22\"                    0.001                   -0.002                    0.003            2147483653              10531107"},
        {"varied.all", kEveryColumn,
              "          1 \"Gr\xC3\xBC\xC3\x9F" "e %22Nord%22; S\xC3\xBC" "d, \xC3\x84u\xC3\x9F" "eres\"            2147483653    6   23              0 \"Gr\xC3\xBC\xC3\x9F" "e %22Nord%22; S\xC3\xBC" "d, \xC3\x84u\xC3\x9F" "eres\" 4294967281         77                 1.125             -25000000                 1e-09                    0.001                   -0.002                    0.003     0.003741657386773941                      1.5                     -2.5                      3.5              10531009         12                  0.25                  -0.5  0.001000000047497451        0\n"
              " 4294967295 \"\"                                        0    7  123              0 \"\"          0          0    -4512345.678901234          5398765.4321               -0.0004                        0                        0                        0                        0                        0                        0                        0                     0          0                     0                     0                     0        0\n"
              "          2 \"\"                                        0    3   12              0 \"\"          0          0 1.797693134862316e+308 -1.797693134862316e+308 4.940656458412465e-324                        0                        0                        0                        0                        0                        0                        0                     0          0                     0                     0                     0        0\n"
              "          3 \"\"                                        0    1    1              0 \"\"          0          0 1.234567890123457e+17               -1e-300                   0.3                        0                        0                        0                        0                        0                        0                        0                     0          0                     0                     0                     0        0\n"
              "          0 \"%22%22\"                                  0    0    0              0 \"%22%22\"          0          0   -0.3333333333333333    0.6666666666666666                 1e+21             -0.123456789                        0                        0              0.123456789                        0                        0                        0            4294967295          0                     0                     0                     0        0\n"
              "         99 \"Punkt \xC3\x96\xC3\x84\xF0\x9F\x98\x80 %22x%22\"            2147483653    6   23              0 \"Punkt \xC3\x96\xC3\x84\xF0\x9F\x98\x80 %22x%22\" 4294967281         77                99.125             -25000000                 1e-09                    0.001                   -0.002                    0.003     0.003741657386773941                      1.5                     -2.5                      3.5              10531107         12                  0.25                  -0.5  0.001000000047497451        0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The list is built anew for each table, so no case depends on what an earlier write did.
        KaPointList points = VariedPoints();
        // WriteFile gives 1 on success. It is asserted because the comparison needs a written
        // file.
        ASSERT_EQ(points.WriteFile(folder.WidePath(c.file), c.table), 1);
        EXPECT_EQ(Content(folder.Path(c.file)), c.bytes);
    }
}

TEST(KaCooFileSame, ReadsWhatItWroteWithTheSameValues)
{
    // Written with 16 digits, the largest doubles of point 2 round beyond the range of a double: that line
    // gives no point rather than one at infinity.
    const struct {
        // The ids are listed in file order. Point 2 is missing only in the second case, because
        // the first table has no x, y and z and so never writes its huge values.
        const eKaPointRWMask* table;
        std::vector<unsigned int> ids;
    } cases[] = {
        {kKaCoo2Columns, {1, 4294967295u, 2, 3, 0, 99}},
        {kEveryColumn, {1, 4294967295u, 3, 0, 99}},
    };
    ScopedTempFolder folder;
    for (const auto& c : cases) {
        KaPointList points = VariedPoints();
        ASSERT_EQ(points.WriteFile(folder.WidePath("back.txt"), c.table), 1);
        KaPointList read;
        ASSERT_EQ(read.ReadFile(folder.WidePath("back.txt"), c.table), static_cast<int>(c.ids.size()));
        std::vector<unsigned int> ids;
        for (const KaPoint* point = read.First(); point; point = point->NextConst()) {
            ids.push_back(point->GetId());
            const KaPoint* expected = points.First();
            // Looks up the point with the same id in the written list. The loop has no test for
            // the end, so it relies on the ids read being ids of that list; the ids there are all
            // different.
            while (expected->GetId() != point->GetId())
                expected = expected->NextConst();
            // Only fields that both tables hold are compared. Coordinates are left out: they are
            // not in the first table, and values such as 0.1 + 0.2 change when rounded to sixteen
            // digits.
            EXPECT_EQ(point->GetName(), expected->GetName());
            EXPECT_EQ(point->dx, expected->dx);
            EXPECT_EQ(point->GetColor(), expected->GetColor());
        }
        // Checks order and completeness together, which the lookup by id above would not notice.
        EXPECT_EQ(ids, c.ids);
    }
}

// Every spelling of a number that is whole a finite number reads as the "C" locale's strtod reads it, at any
// separator and in quotes; a field that is anything else (letters after the number, a number beyond the
// range of a double, infinity) gives the line no point.
TEST(KaCooFileSame, ReadsNumbersAsTheCLocaleParserDoes)
{
    // Besides plain decimals there are forms that are easy to lose: a leading plus, no digit
    // before or after the point, hexadecimal 0x1p4 for 16, and 1e-400, which is too small for a
    // double but is accepted, unlike 1e400, which is too large.
    const std::vector<std::string> numbers = {
        "0",      "-0",        "+1.5",   ".5",      "5.",      "-4512345.678901234", "1e5x",    "0x1p4",
        "1e400",  "-1e400",    "1e-400", "4.9e-324", "1.797693134862316e+308", "123456789012345678901234567890",
        "12.5e",  "abc",       "-",      "0.1",     "3.14159265358979323846", "1E+21",  "inf",     "-Infinity"};
    // Each entry must be spelled exactly as in the list above, since the check below looks it up
    // as text.
    const std::vector<std::string> refused = {"1e5x", "1e400", "-1e400", "1.797693134862316e+308", "12.5e", "abc",
                                              "-", "inf", "-Infinity"};
    ScopedTempFolder folder;
    std::string file;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        static const char* const kSeparators[] = {" ", "\t", ";", ",", " ;  ", "\t,"};
        // Separators go round in six and line ends in two. For index 2 the line is
        // 3;+1.5;"+1.5";+1.5 with "\n" at its end. A run such as " ;  " counts as one separator
        // and not as empty fields between.
        const char* separator = kSeparators[i % 6];
        // Id, then the number as x, in quotes as y and bare again as z.
        file += std::to_string(i + 1) + separator + numbers[i] + separator + '"' + numbers[i] + '"' + separator
                + numbers[i] + (i % 2 ? "\r\n" : "\n");
    }
    std::ofstream(folder.Path("numbers.coo"), std::ios::binary) << file;
    const eKaPointRWMask table[] = {KaPointRWId, KaPointRWX, KaPointRWY, KaPointRWZ, KaPointRWEnd};
    KaPointList read;
    read.ReadFile(folder.WidePath("numbers.coo"), table);
    // The pointer moves on only for numbers that are accepted. The points follow in file order, so
    // it stays in step with the numbers although the refused lines left none.
    const KaPoint* point = read.First();
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        SCOPED_TRACE(numbers[i]);
        if (std::find(refused.begin(), refused.end(), numbers[i]) != refused.end()) {
            // The line was dropped as a whole: no point with its id exists, not even one with a
            // zero in place of the number.
            EXPECT_EQ(read.Find(static_cast<unsigned int>(i + 1), 0, nullptr), nullptr);
            continue;
        }
        ASSERT_NE(point, nullptr);
        // KaAtof sets the value to expect, and the comparison is exact, without a tolerance. As 0
        // equals -0, the sign of a zero is not checked.
        const double expected = KaAtof(numbers[i].c_str());
        EXPECT_EQ(point->GetId(), i + 1);
        EXPECT_EQ(point->x, expected);
        EXPECT_EQ(point->y, expected);
        EXPECT_EQ(point->z, expected);
        point = point->NextConst();
    }
    // After the last number the list must be at its end, so no refused line has slipped in as an
    // additional point.
    EXPECT_EQ(point, nullptr);
}

TEST(KaCooFileSame, BinaryRecordKeepsItsBytesAndValues)
{
    ScopedTempFolder folder;
    KaPointList points = VariedPoints();
    // Adds a seventh point, one with an empty name but otherwise filled, to the six of the varied
    // list.
    points.Add(FullPoint(7, L""));
    {
        // The block closes the container and ends its object before the same file is opened again
        // for reading. The second argument is true for writing and false for reading.
        RecordContainer zip(folder.WidePath("points.zip"), true);
        ASSERT_TRUE(zip.Add(L"Points", [&](CZipWrapper& z) { points.WriteV9(&z); }));
        ASSERT_TRUE(zip.SzClose());
    }
    RecordContainer zip(folder.WidePath("points.zip"), false);
    const auto* bytes = static_cast<const unsigned char*>(zip.UnzipItem(L"Points"));
    ASSERT_NE(bytes, nullptr);
    // Size and checksum are taken before ReadV9, because reading the list uses up the item until
    // Eof holds. Seven points take 876 bytes; the checksum covers all of them, so it also tells of
    // a changed order or width of a field that leaves the size the same.
    EXPECT_EQ(zip.ReadBytesLeft(), 876u);
    EXPECT_EQ(KaCalcCRC32().Crc(bytes, zip.ReadBytesLeft()), 0x64DB2540u);

    KaPointList read;
    ASSERT_TRUE(read.ReadV9(&zip));
    EXPECT_TRUE(zip.Eof());
    ExpectSameList(read, points);
    const KaPoint* expected = points.First();
    // The spare value is compared separately from ExpectSameList. Both pointers step together and
    // only the first is tested for the end, so the lists must have the same length.
    for (const KaPoint* point = read.First(); point; point = point->NextConst(), expected = expected->NextConst())
        EXPECT_EQ(point->GetSpare(), expected->GetSpare());
}

// Lines are read in large pieces: lines across their borders, a line longer than a piece, line ends of
// both kinds and a last line without one read as single lines do.
TEST(KaCooFileSame, LinesAcrossReadPiecesReadWhole)
{
    const eKaPointRWMask columns[] = {KaPointRWId, KaPointRWName, KaPointRWX, KaPointRWY, KaPointRWZ, KaPointRWEnd};
    // 3 MiB, the length of the one very long name.
    const std::size_t longLine = 3u << 20;
    std::string file;
    const int kLines = 60000;
    for (int id = 1; id <= kLines; ++id) {
        const std::size_t nameLength = id == kLines / 2 ? longLine : static_cast<std::size_t>(id % 53);
        file += std::to_string(id) + " \"" + std::string(nameLength, static_cast<char>('a' + id % 26)) + "\" "
                + std::to_string(id) + ".5 -" + std::to_string(id) + " 1e" + std::to_string(id % 300);
        // Every third line ends with "\r\n", the others with "\n", and the last has no line end at
        // all.
        if (id < kLines)
            file += id % 3 == 0 ? "\r\n" : "\n";
    }
    ScopedTempFolder folder;
    std::ofstream(folder.Path("pieces.coo"), std::ios::binary) << file;
    KaPointList read;
    ASSERT_EQ(read.ReadFile(folder.WidePath("pieces.coo"), columns), kLines);
    int id = 1;
    for (const KaPoint* point = read.First(); point; point = point->NextConst(), ++id) {
        // The same formulas as in the writing loop; the two must be changed together.
        const std::size_t nameLength = id == kLines / 2 ? longLine : static_cast<std::size_t>(id % 53);
        // Asserted rather than expected, so that one lost or split line stops the test at once
        // instead of reporting the thousands of lines after it.
        ASSERT_EQ(point->GetId(), static_cast<unsigned int>(id));
        ASSERT_EQ(point->GetName(), std::wstring(nameLength, static_cast<wchar_t>('a' + id % 26)));
        // Half values of this size are exact in a double, so no tolerance is needed.
        ASSERT_EQ(point->x, id + 0.5);
        ASSERT_EQ(point->y, -id);
        ASSERT_EQ(point->z, KaAtof(("1e" + std::to_string(id % 300)).c_str()));
    }
}

} // namespace coo_file_same_test
