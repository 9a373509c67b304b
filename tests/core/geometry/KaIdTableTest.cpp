// Id pairs, id tables and id grids: ordering, text forms and binary records.

#include "core/container/CZipWrapper.h"
#include "core/geometry/KaIdPair.h"
#include "core/geometry/KaIdPairTable.h"
#include "core/geometry/KaIdTable.h"
#include "core/geometry/KaIdTable2D.h"
#include "core/objects/LinkHdl.h"
#include "core/textio/KaReaderObject.h"
#include "tests/core/textio/ReadWithKeywords.h"
#include "tests/support/RecordItemTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<unsigned int>;
using Pairs = std::vector<std::pair<unsigned int, unsigned int>>;

// Ids go in by Add, in the order given and with duplicates, so a test can state a table's contents
// as a plain list.
KaIdTable Table(const Ids& ids)
{
    KaIdTable table;
    for (unsigned int id : ids)
        table.Add(id);
    return table;
}

Ids IdsOf(const KaIdTable& table)
{
    Ids ids;
    for (int i = 0; i < table.Size(); ++i)
        ids.push_back(table[i]);
    return ids;
}

Pairs PairsOf(const KaIdPairTable& table)
{
    Pairs pairs;
    for (int i = 0; i < table.Size(); ++i)
        pairs.emplace_back(table[i].First(), table[i].Second());
    return pairs;
}

// Numbers the cells in storage order: Grid(3, 2, 1) has 1 2 3 in row 0 and 4 5 6 in row 1. A cell
// that was moved or lost therefore shows up in a comparison.
KaIdTable2D Grid(int width, int height, unsigned int first)
{
    KaIdTable2D grid(width, height);
    for (std::size_t i = 0; i < grid.GetGrid().Size(); ++i)
        grid.GetGrid()[i] = first + static_cast<unsigned int>(i);
    return grid;
}

// Width and height are compared as well as the ids, since a 3 x 2 and a 2 x 3 grid have equally
// many cells. The sizes must match before std::equal runs, because it reads as many ids from y as
// x holds.
bool SameGrid(const KaIdTable2D& a, const KaIdTable2D& b)
{
    const KaIdTable2D::Grid& x = a.GetGrid();
    const KaIdTable2D::Grid& y = b.GetGrid();
    return x.GetWidth() == y.GetWidth() && x.GetHeight() == y.GetHeight() && x.Size() == y.Size()
           && std::equal(x.Data(), x.Data() + x.Size(), y.Data());
}

TEST(KaIdPair, SortOtherIdAndOrder)
{
    KaIdPair pair(7, 2);
    // Sort tells whether it swapped: (7, 2) gives true, while a pair already in order or with two
    // equal ids gives false.
    EXPECT_TRUE(pair.Sort());
    EXPECT_EQ(pair, KaIdPair(2, 7));
    EXPECT_FALSE(pair.Sort());
    EXPECT_EQ(pair, KaIdPair(2, 7));
    KaIdPair same(4, 4);
    EXPECT_FALSE(same.Sort());

    EXPECT_EQ(pair.OtherId(2), 7u);
    EXPECT_EQ(pair.OtherId(7), 2u);
    // The pair is (2, 7) here. An id it does not hold yields the first id, so the result alone
    // does not show whether 9 belongs to the pair; HasId does.
    EXPECT_EQ(pair.OtherId(9), 2u);
    EXPECT_TRUE(pair.HasId(7));
    EXPECT_FALSE(pair.HasId(9));
    pair.Clear();
    EXPECT_EQ(pair, KaIdPair());
    EXPECT_EQ(KaIdPair().First(), 0u);

    // The first ids decide and the second ids count when the first are equal: {1, 5} is less than
    // {2, 0} although 5 is greater than 0.
    const struct {
        KaIdPair a, b;
        bool less, lessEqual, equal;
    } cases[] = {
        {{1, 5}, {2, 0}, true, true, false},
        {{2, 3}, {2, 4}, true, true, false},
        {{2, 4}, {2, 4}, false, true, true},
        {{2, 4}, {2, 3}, false, false, false},
        {{3, 0}, {2, 9}, false, false, false},
        // Unsigned: the largest id is not negative.
        {{0x80000000, 0}, {1, 0}, false, false, false},
        {{1, 1}, {1, 0xFFFFFFFF}, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.First() << "," << c.a.Second() << " vs " << c.b.First() << ","
                                        << c.b.Second());
        EXPECT_EQ(c.a < c.b, c.less);
        EXPECT_EQ(c.a <= c.b, c.lessEqual);
        EXPECT_EQ(c.a == c.b, c.equal);
    }
}

TEST(KaIdPairTable, HundredThousandPairsSortSearchAndOrderTheirIds)
{
    std::mt19937 random(2121);
    // The 401 possible values are multiples of 0x800000 up to 0xC8000000, so many ids lie above
    // 2^31 and a signed comparison would sort them wrongly. They form 160801 possible pairs, so
    // 100000 draws contain duplicates, and the searches below meet both present and absent pairs.
    const auto draw = [&random] { return std::uniform_int_distribution<unsigned int>(0, 400)(random) * 0x800000u; };
    Pairs pairs(100000);
    for (auto& [a, b] : pairs) {
        a = draw();
        b = draw();
    }
    KaIdPairTable table;
    for (const auto& [a, b] : pairs)
        table.Add(KaIdPair(a, b));
    // This copy has to be taken before the sort: the linear search and the ordering inside the
    // pairs are checked against the drawn order.
    const KaIdPairTable unsorted(table);

    table.Sort();
    Pairs sorted = pairs;
    std::stable_sort(sorted.begin(), sorted.end());
    ASSERT_EQ(PairsOf(table), sorted);

    for (int i = 0; i < 2000; ++i) {
        const KaIdPair wanted(draw(), draw());
        // With duplicates any of the equal entries may be found, so the test compares the pair at
        // the index and not the index itself. A negative result means absent.
        const int found = table.BinSearchUp(wanted);
        const std::pair key(wanted.First(), wanted.Second());
        const bool present = std::binary_search(sorted.begin(), sorted.end(), key);
        ASSERT_EQ(found >= 0, present);
        if (present) {
            EXPECT_EQ(table[found], wanted);
        }
        // The linear search walks through up to 100000 pairs, so it is checked for 100 of the 2000
        // draws. It has to give the index of the first match, or -1.
        if (i % 20 == 0) {
            const auto first = std::find(pairs.begin(), pairs.end(), key);
            EXPECT_EQ(unsorted.Search(wanted, 0), first == pairs.end() ? -1 : static_cast<int>(first - pairs.begin()));
        }
    }

    // Ordering the ids inside the pairs keeps the pairs in their places.
    KaIdPairTable ordered(unsorted);
    ordered.SortIdPairs();
    ASSERT_EQ(ordered.Size(), 100000);
    for (int i = 0; i < ordered.Size(); ++i) {
        const auto [a, b] = pairs[static_cast<std::size_t>(i)];
        ASSERT_EQ(ordered[i], KaIdPair(std::min(a, b), std::max(a, b))) << i;
    }
    // The comparison is checked as a number, 0 for different and 1 for equal tables.
    EXPECT_EQ(ordered == unsorted, 0);
    EXPECT_EQ(KaIdPairTable(unsorted) == unsorted, 1);
}

TEST(KaIdTable, TextLinesOfTenIdsAndFivePairs)
{
    const auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    const auto written = [](const auto& table) {
        std::ostringstream os;
        table.Write(os);
        return os.str();
    };

    // An id is left-aligned in ten characters and followed by a space. Ten is the length of
    // 4294967295, so even the largest id stays apart from its neighbour.
    EXPECT_EQ(written(Table({1, 4294967295u, 22})), "1          4294967295 22         \n");
    Ids ids(25);
    for (unsigned int i = 0; i < 25; ++i)
        ids[i] = i * 1000;
    const std::string text = written(Table(ids));
    EXPECT_EQ(lines(text), 3);
    // Ten ids of 11 characters make 110. The last line holds five ids and its line break, 5 * 11 +
    // 1 = 56; the search for its start begins before that final break.
    EXPECT_EQ(text.substr(0, text.find('\n')).size(), 110u);
    EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1).size(), 56u);

    const std::string ten = written(Table(Ids(10, 3)));
    // The line break after the tenth id and the one that ends the table both appear, so a full
    // last line is followed by an empty one. An empty table is a single line break.
    EXPECT_EQ(lines(ten), 2);
    EXPECT_EQ(ten.substr(ten.size() - 2), "\n\n");
    EXPECT_EQ(written(KaIdTable()), "\n");

    KaIdPairTable pairs;
    for (unsigned int i = 1; i <= 7; ++i)
        pairs.Add(KaIdPair(i, 100 + i));
    const std::string pairText = written(pairs);
    EXPECT_EQ(lines(pairText), 2);
    // The first id takes 11 characters and the second 12, one space more to set the pairs apart,
    // so the next pair starts at character 23.
    EXPECT_EQ(pairText.substr(0, 24), "1          101         2");
    EXPECT_EQ(pairText.substr(pairText.find('\n') + 1), "6          106         7          107         \n");
}

// Reads the block text of the keywords IDS, PAIRS and GRID into the tables.
class TextForm : public LinkHdl {
public:
    // The tables start with contents so that a test can tell appending from replacing, and an
    // untouched grid from one that was read.
    KaIdTable ids = Table({5});
    KaIdPairTable pairs;
    KaIdTable2D grid = Grid(2, 2, 10);
    int idsResult = 0;
    int pairsResult = 0;

    // The parser hands its reader object over as an untyped pointer. The result of Read is both
    // kept for the test and returned to the parser.
    std::int32_t ReadIds(void* object) { return idsResult = ids.Read(static_cast<KaReaderObject*>(object)); }
    std::int32_t ReadPairs(void* object) { return pairsResult = pairs.Read(static_cast<KaReaderObject*>(object)); }
    std::int32_t ReadGrid(void* object) { return grid.Read(static_cast<KaReaderObject*>(object)); }

    // The parser status codes of the errors.
    std::vector<eKaParserStatus> Read(const std::string& text)
    {
        // The keyword objects call back into this form, so they and the form must live until
        // ReadWithKeywords returns.
        KaReaderObject idsKeyword("IDS", Link(this, &TextForm::ReadIds));
        KaReaderObject pairsKeyword("PAIRS", Link(this, &TextForm::ReadPairs));
        KaReaderObject gridKeyword("GRID", Link(this, &TextForm::ReadGrid));
        return ReadWithKeywords(text, {&idsKeyword, &pairsKeyword, &gridKeyword});
    }
};

TEST(KaIdTableText, ReadAppendsUpToTheClosingBrace)
{
    // Twelve ids, more than fit on one line, so the block that is read back has a line break
    // between its ids.
    KaIdTable ids = Table({0, 17, 4294967295u, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    KaIdPairTable pairs;
    pairs.Add(KaIdPair(1, 2));
    pairs.Add(KaIdPair(4294967295u, 0));
    std::ostringstream text;
    ids.Write(text << "IDS {") << "}\n";
    pairs.Write(text << "PAIRS {\n") << "}\nGRID { 3 2\n 1 2 3\n 4 5 6 }\n";

    TextForm form;
    EXPECT_EQ(form.Read(text.str()), std::vector<eKaParserStatus>{});
    Ids expected = {5};
    const Ids written = IdsOf(ids);
    expected.insert(expected.end(), written.begin(), written.end());
    EXPECT_EQ(IdsOf(form.ids), expected);
    // Read returns the size of the table afterwards, not the number of ids read: the 5 from before
    // and 12 new ones make 13.
    EXPECT_EQ(form.idsResult, 13);
    EXPECT_EQ(PairsOf(form.pairs), PairsOf(pairs));
    EXPECT_EQ(form.pairsResult, 2);
    EXPECT_EQ(form.grid.GetGrid().GetWidth(), 3);
    EXPECT_EQ(form.grid.GetGrid().GetHeight(), 2);
    // The text gives width, height and then the ids row by row, so the sixth id belongs to column
    // 2 of row 1.
    EXPECT_EQ(form.grid.GetGrid()(2, 1), 6u);
    EXPECT_EQ(form.grid.GetGrid()(1, 0), 2u);

    TextForm odd;
    // The fifth number has no partner and is dropped without an error. The empty IDS block adds
    // nothing, so the result is 1 for the id already there.
    EXPECT_EQ(odd.Read("PAIRS { 1 2 3 4 5 }\r\nIDS { }"), std::vector<eKaParserStatus>{});
    EXPECT_EQ(PairsOf(odd.pairs), (Pairs{{1, 2}, {3, 4}}));
    EXPECT_EQ(odd.idsResult, 1);
}

TEST(KaIdTableText, BadTokensKeepWhatWasReadBefore)
{
    // Ids before the bad token stay in the table and those after it are not taken. 2.5 is refused
    // rather than cut to 2. A pair is added when both its ids are read, so the 3 before y is lost.
    const struct {
        const char* text;
        eKaParserStatus error;
        Ids ids;
        Pairs pairs;
    } cases[] = {
        {"IDS { 1 2 x 3 }", ParserErrorNotSpecifiedToken, {5, 1, 2}, {}},
        {"IDS { 1 2.5 3 }", ParserErrorNotSpecifiedToken, {5, 1}, {}},
        {"IDS { 1 \"2\" }", ParserErrorNotSpecifiedToken, {5, 1}, {}},
        {"IDS { 1 { 2 } }", ParserErrorNotSpecifiedToken, {5, 1}, {}},
        {"IDS { 1 2", ParserStatusEOF, {5, 1, 2}, {}},
        {"PAIRS { 1 2 3 y }", ParserErrorNotSpecifiedToken, {5}, {{1, 2}}},
    };
    for (const auto& c : cases) {
        TextForm form;
        const std::vector<eKaParserStatus> errors = form.Read(c.text);
        // This has to stop the test, because front() on an empty vector is undefined.
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_EQ(errors.front(), c.error) << c.text;
        EXPECT_EQ(IdsOf(form.ids), c.ids) << c.text;
        EXPECT_EQ(PairsOf(form.pairs), c.pairs) << c.text;
    }
}

TEST(KaIdTable2DText, DamagedGridsLeaveTheGridAlone)
{
    // A bad size is reported as an invalid number, while a missing or malformed token is an
    // unspecified token. 65536 * 16384 is 2^30 cells, which is refused as a size, before the lack
    // of ids matters.
    const struct {
        const char* text;
        eKaParserStatus error;
    } cases[] = {
        {"GRID { -1 2 }", ParserErrorInvalidNumber},
        {"GRID { 2 -2 1 2 3 4 }", ParserErrorInvalidNumber},
        {"GRID { 65536 16384 1 }", ParserErrorInvalidNumber},
        {"GRID { 2 2 1 2 3 }", ParserErrorNotSpecifiedToken},
        {"GRID { 2 2 1 2 x 4 }", ParserErrorNotSpecifiedToken},
        {"GRID { 2.0 1 1 2 }", ParserErrorNotSpecifiedToken},
        {"GRID { 2 2 1 2", ParserStatusEOF},
    };
    for (const auto& c : cases) {
        TextForm form;
        const std::vector<eKaParserStatus> errors = form.Read(c.text);
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_EQ(errors.front(), c.error) << c.text;
        // Unlike the id list, a grid is taken whole or not at all: the ids read before the error
        // must not reach it.
        EXPECT_TRUE(SameGrid(form.grid, Grid(2, 2, 10))) << c.text;
    }
    TextForm empty;
    // A size of zero is valid and replaces the 2 x 2 grid with an empty one.
    EXPECT_EQ(empty.Read("GRID { 0 0 }"), std::vector<eKaParserStatus>{});
    EXPECT_EQ(empty.grid.GetGrid().Size(), 0u);
    EXPECT_EQ(empty.grid.GetGrid().GetWidth(), 0);
}

TEST(KaIdTable2D, GridOfZerosWithXRunningFastest)
{
    KaIdTable2D grid(3, 2);
    // A reference to the grid's own storage, so it sees the write below: cell (2, 1) has index 2 +
    // 1 * 3 = 5.
    const KaIdTable2D::Grid& values = grid.GetGrid();
    ASSERT_EQ(values.Size(), 6u);
    EXPECT_TRUE(std::all_of(values.Data(), values.Data() + 6, [](unsigned int id) { return id == 0; }));
    grid.GetGrid()(2, 1) = 77;
    EXPECT_EQ(values[5], 77u);
    EXPECT_EQ(values.Index(1, 1), 4u);

    KaIdTable2D copy(grid);
    copy.GetGrid()(0, 0) = 5;
    EXPECT_EQ(values[0], 0u);
    EXPECT_EQ(copy.GetGrid()[5], 77u);
    // The target starts larger than the source, so the assignment has to take over the sizes as
    // well as the ids.
    KaIdTable2D assigned = Grid(7, 7, 1);
    assigned = grid;
    EXPECT_TRUE(SameGrid(assigned, grid));

    std::ostringstream os;
    EXPECT_EQ(&grid.Write(os), &os);
    EXPECT_EQ(os.str(), "");

    EXPECT_EQ(KaIdTable2D().GetGrid().Size(), 0u);
    // 2^30 ids of four bytes would need 4 GiB. Sizes over the limit and negative ones throw
    // bad_alloc, while a zero side gives an empty grid.
    EXPECT_THROW(KaIdTable2D(65536, 16384), std::bad_alloc);
    EXPECT_THROW(KaIdTable2D(-1, 2), std::bad_alloc);
    EXPECT_NO_THROW(KaIdTable2D(0, 5));
}

class KaIdTableRecord : public RecordItemTest {
protected:
    // An item of 64-bit sizes and then count ids.
    void WriteSizes(const std::vector<std::int64_t>& sizes, int ids)
    {
        WriteItem([&](CZipWrapper& z) {
            for (std::int64_t size : sizes)
                z.WriteValue(size);
            for (int i = 0; i < ids; ++i)
                z.WriteValue(std::uint32_t(i + 1));
            // An item without sizes and ids gets two bytes, too few for a 64-bit size, so reading
            // runs out inside the count.
            if (sizes.empty() && ids == 0)
                z.WriteValue(std::int16_t{1});
        });
    }
};

TEST_F(KaIdTableRecord, LayoutIsSizesThenIdsLittleEndian)
{
    WriteItem([](CZipWrapper& z) {
        Table({1, 0x01020304}).WriteV9(&z);
        KaIdTable2D grid(3, 2);
        grid.GetGrid()(2, 1) = 0xA0B0C0D0;
        grid.WriteV9(&z);
    });
    // The length is passed because the bytes contain zeros, at which a plain C string would end: 8
    // bytes of count and 2 * 4 bytes of ids are 16.
    const std::string table("\x02\0\0\0\0\0\0\0"
                            "\x01\0\0\0"
                            "\x04\x03\x02\x01",
                            16);
    // Two 8-byte sizes, five zero ids in 20 bytes and the last cell, low byte first.
    const std::string grid = std::string("\x03\0\0\0\0\0\0\0\x02\0\0\0\0\0\0\0", 16) + std::string(20, '\0')
                             + "\xD0\xC0\xB0\xA0";
    EXPECT_EQ(RestOfItem(), table + grid);
}

TEST_F(KaIdTableRecord, RoundTripsAppendIdsAndReplaceGrids)
{
    const KaIdTable2D grids[] = {Grid(3, 2, 1), KaIdTable2D(), Grid(1, 40, 0xFFFFFF00), Grid(17, 3, 9)};
    WriteItem([&](CZipWrapper& z) {
        EXPECT_TRUE(Table({3, 4294967295u, 3}).WriteV9(&z));
        EXPECT_TRUE(KaIdTable().WriteV9(&z));
        for (const KaIdTable2D& g : grids)
            EXPECT_TRUE(g.WriteV9(&z));
    });
    KaIdTable table = Table({8});
    EXPECT_TRUE(table.ReadV9(&reader));
    EXPECT_EQ(IdsOf(table), (Ids{8, 3, 4294967295u, 3}));
    EXPECT_TRUE(table.ReadV9(&reader));
    EXPECT_EQ(IdsOf(table), (Ids{8, 3, 4294967295u, 3}));
    // One grid object takes all the records in turn, so a read must replace the sizes and ids left
    // by the one before, also when the next grid is empty.
    KaIdTable2D read = Grid(5, 5, 5);
    for (const KaIdTable2D& g : grids) {
        EXPECT_TRUE(read.ReadV9(&reader));
        EXPECT_TRUE(SameGrid(read, g));
    }
    // The records follow one another without separators, so each read must stop exactly at its own
    // end.
    EXPECT_TRUE(reader.Eof());
}

TEST_F(KaIdTableRecord, DamagedSizesAreRefused)
{
    // Cut to 32 bits, 0x100000002 would be 2 and match the two ids that follow, so the count must
    // be tested in its full width. The grid width 0x100000001 would likewise pass as 1.
    const struct {
        const char* name;
        std::vector<std::int64_t> sizes;
        int ids;
    } tables[] = {
        {"negative count", {-1}, 2},
        {"more ids than the item holds", {3}, 2},
        {"count beyond 32 bits", {0x100000002}, 2},
        {"no count", {}, 0},
    };
    for (const auto& c : tables) {
        WriteSizes(c.sizes, c.ids);
        KaIdTable table = Table({8, 9});
        EXPECT_FALSE(table.ReadV9(&reader)) << c.name;
        // Unlike the text form, a damaged record adds no ids at all, not even those that could be
        // read.
        EXPECT_EQ(IdsOf(table), (Ids{8, 9})) << c.name;
    }
    const struct {
        const char* name;
        std::vector<std::int64_t> sizes;
        int ids;
    } grids[] = {
        {"negative width", {-1, 2}, 2},
        {"negative height", {2, -2}, 4},
        {"width beyond 32 bits", {0x100000001, 1}, 1},
        {"2^30 ids", {65536, 16384}, 4},
        {"more ids than the item holds", {3, 2}, 5},
        {"no height", {3}, 0},
    };
    for (const auto& c : grids) {
        WriteSizes(c.sizes, c.ids);
        KaIdTable2D grid = Grid(2, 2, 10);
        EXPECT_FALSE(grid.ReadV9(&reader)) << c.name;
        EXPECT_TRUE(SameGrid(grid, Grid(2, 2, 10))) << c.name;
    }

    KaIdTable table;
    KaIdTable2D grid;
    EXPECT_FALSE(table.ReadV9(nullptr));
    EXPECT_FALSE(table.WriteV9(nullptr));
    EXPECT_FALSE(grid.ReadV9(nullptr));
    EXPECT_FALSE(grid.WriteV9(nullptr));
}

} // namespace
