// Binary records, block text and debug texts of vectors and matrices.

#include "core/container/CZipWrapper.h"
#include "core/geometry/KaMatrix.h"
#include "core/geometry/KaVector.h"
#include "core/textio/KaReader.h"
#include "core/util/KaCLocale.h"
#include "core/util/KaString.h"
#include "tests/core/logging/LoggingTestSupport.h"
#include "tests/core/textio/ReadWithKeywords.h"
#include "tests/support/RecordContainer.h"
#include "tests/support/RecordItemTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace matrix_record_test {
namespace {

// The value tells row and column, so a swapped or shifted element is noticed: row 2, column 3
// holds 203.125. The eighth is exact in binary and in the seven decimals of AsString. Indices
// start at 1.
KaMatrix Counting(std::int32_t rows, std::int32_t cols)
{
    KaMatrix m(rows, cols);
    for (std::int32_t r = 1; r <= rows; ++r) {
        for (std::int32_t c = 1; c <= cols; ++c)
            m.SetElem(r, c, r * 100 + c + 0.125);
    }
    return m;
}

// Element 3 is -3.5, for example. One argument makes a vector and two make a matrix, so the number
// of arguments picks the helper.
KaVector Counting(std::int32_t length)
{
    KaVector v(length);
    for (std::int32_t i = 1; i <= length; ++i)
        v[i] = -i - 0.5;
    return v;
}

// Elements are compared through their printed text, that is, to seven decimals. This suits the
// values used here; differences below that would pass as equal.
bool Same(const KaMatrix& a, const KaMatrix& b)
{
    return a.GetZeilen() == b.GetZeilen() && a.GetSpalten() == b.GetSpalten() && a.AsString() == b.AsString();
}

class Records : public RecordItemTest {
protected:
    // An item of 32-bit sizes and doubles of 1; one 16-bit number when there are neither.
    void WriteSizes(const std::vector<std::int32_t>& sizes, int doubles)
    {
        // Sizes and doubles are chosen apart from each other, so an item can announce more
        // elements than it holds. With neither, the two bytes of the 16-bit number are fewer than
        // a single 32-bit size needs.
        WriteItem([&](CZipWrapper& z) {
            for (std::int32_t size : sizes)
                z.WriteValue(size);
            for (int i = 0; i < doubles; ++i)
                z.WriteValue(1.0);
            if (sizes.empty() && doubles == 0)
                z.WriteValue(std::int16_t{1});
        });
    }
};

TEST_F(Records, LayoutIsCountsThenDoublesLittleEndian)
{
    // One vector and one matrix in the same item also show that nothing stands between two
    // records.
    WriteItem([](CZipWrapper& z) {
        KaVector(1.5, -2).WriteV9(&z);
        const double values[] = {1, 2, 3, 4, 5, 6};
        KaMatrix(values, 2, 3).WriteV9(&z);
    });
    // The vector is its count 2, then 1.5 and -2. The matrix is its rows and columns, 2 and 3,
    // then its elements; 1 followed by 2 shows that they go row by row. The length 44 must be
    // given, since the text contains zero bytes and would otherwise end at the first of them.
    const std::string expected("\x02\0\0\0"
                               "\0\0\0\0\0\0\xF8\x3F"
                               "\0\0\0\0\0\0\0\xC0"
                               "\x02\0\0\0\x03\0\0\0"
                               "\0\0\0\0\0\0\xF0\x3F"
                               "\0\0\0\0\0\0\0\x40",
                               44);
    const std::string bytes = RestOfItem();
    // Count and two doubles of the vector, then two sizes and six doubles of the matrix: 76 bytes.
    ASSERT_EQ(bytes.size(), 4u + 16 + 8 + 48);
    EXPECT_EQ(bytes.substr(0, 44), expected);
}

TEST_F(Records, RoundTripReplacesTheSize)
{
    // Both lists start with an empty value, whose record has sizes only. Among the matrices, 2 by
    // 3 is followed by 3 by 2: the same number of elements in another shape.
    const std::vector<KaVector> vectors = {KaVector(0), KaVector(7, 8, 9), Counting(5), Counting(40)};
    const std::vector<KaMatrix> matrices = {KaMatrix(0, 0), Counting(4, 4), Counting(2, 3), Counting(3, 2),
                                            Counting(3, 7), Counting(20, 1)};
    WriteItem([&](CZipWrapper& z) {
        for (const KaVector& v : vectors)
            EXPECT_TRUE(v.WriteV9(&z));
        for (const KaMatrix& m : matrices)
            EXPECT_TRUE(m.WriteV9(&z));
    });
    for (const KaVector& v : vectors) {
        // Starts with six elements, a length that none of the records has, so the size has to come
        // from the record.
        KaVector read(Counting(6));
        EXPECT_TRUE(read.ReadV9(&reader));
        EXPECT_EQ(read, v) << v.AsString();
    }
    // One matrix takes all records in turn, so it has to grow and shrink from one to the next.
    // Reading must follow the order of writing.
    KaMatrix read = Counting(2, 3);
    for (const KaMatrix& m : matrices) {
        EXPECT_TRUE(read.ReadV9(&reader));
        EXPECT_TRUE(Same(read, m)) << m.AsString();
    }
    // Nothing is left over, so the records together took exactly the bytes written for them.
    EXPECT_TRUE(reader.Eof());
}

TEST_F(Records, SizesTheRecordCannotHoldAreRefused)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> sizes;
        int doubles;
    };
    // The second row announces 3 doubles, 24 bytes, where 16 are left. In the third the byte
    // count, eight times the length, no longer fits into 32 bits.
    const Case vectors[] = {
        {"negative", {-1}, 1},
        {"more than the item holds", {3}, 2},
        {"huge", {0x7FFFFFFF}, 4},
        {"short length", {}, 0},
    };
    for (const Case& c : vectors) {
        WriteSizes(c.sizes, c.doubles);
        KaVector v(1, 2);
        EXPECT_FALSE(v.ReadV9(&reader)) << c.name;
        // A refused record leaves both the size and the elements of the target alone.
        EXPECT_EQ(v, KaVector(1, 2)) << c.name;
    }
    // Checking the product alone would let two rows through: -2 times -2 is 4, and four doubles
    // are there; 65536 times 65536 is 2 to the power of 32, which is 0 in 32 bits. The row "no
    // cols" ends after the first size.
    const Case matrices[] = {
        {"negative rows", {-1, 1}, 1},
        {"negative both", {-2, -2}, 4},
        {"count beyond 32 bits", {65536, 65536}, 4},
        {"more than the item holds", {2, 2}, 3},
        {"no cols", {1}, 0},
    };
    for (const Case& c : matrices) {
        WriteSizes(c.sizes, c.doubles);
        KaMatrix m = Counting(2, 2);
        EXPECT_FALSE(m.ReadV9(&reader)) << c.name;
        EXPECT_TRUE(Same(m, Counting(2, 2))) << c.name;
    }
    KaVector v(2);
    EXPECT_FALSE(v.ReadV9(nullptr));
    EXPECT_FALSE(v.WriteV9(nullptr));
}

// The block text form has a reader only; the text writer writes nothing. The values come in a block, as
// their reader takes the token after them.
class TextForm : public LinkHdl {
public:
    // Start values that the texts below do not contain, so an untouched member can be told from
    // one that was read.
    KaVector vector = KaVector(-1, -1);
    KaMatrix matrix = Counting(2, 2);

    std::int32_t ReadVector(void* argument) { return vector.Read(static_cast<KaReaderObject*>(argument)); }
    std::int32_t ReadMatrix(void* argument) { return matrix.Read(static_cast<KaReaderObject*>(argument)); }

    // Reads the text; the parser status codes of the errors.
    std::vector<eKaParserStatus> Read(const std::string& text)
    {
        KaReaderObject vectorKeyword("VECTOR", Link(this, &TextForm::ReadVector));
        KaReaderObject matrixKeyword("MATRIX", Link(this, &TextForm::ReadMatrix));
        // VECTOR and MATRIX are known at the top level and, registered again by ReadBlock, inside
        // BLOCK.
        KaReaderObject block("BLOCK", Link(this, &TextForm::ReadBlock));
        return ReadWithKeywords(text, {&vectorKeyword, &matrixKeyword, &block});
    }

private:
    std::int32_t ReadBlock(void* argument)
    {
        auto* object = static_cast<KaReaderObject*>(argument);
        KaReaderObject vectorKeyword("VECTOR", Link(this, &TextForm::ReadVector));
        KaReaderObject matrixKeyword("MATRIX", Link(this, &TextForm::ReadMatrix));
        // Both keywords have to be registered before DoProcess, which works through the content of
        // the block and calls their links.
        object->RegisterObject(vectorKeyword);
        object->RegisterObject(matrixKeyword);
        return object->DoProcess();
    }
};

TEST(KaMatrixText, ReadsSizesAndNumbers)
{
    for (const char* end : {"\n", "\r\n"}) {
        TextForm form;
        // Tokens that are no numbers count as elements with the value 0: "text" and the lone minus
        // fill places 4 and 5 of the vector, and x becomes the second element of the second matrix
        // row.
        const std::string text = StringReplace(
            "VECTOR { 5 1 -2.5 3e2 \"text\" - }\nMATRIX {\n 2 3\n 1 2 3\n 4.5 x 6\n}\nBLOCK {\n VECTOR { 0 }\n}\n",
            "\n", end);
        EXPECT_EQ(form.Read(text), std::vector<eKaParserStatus>{});
        // The VECTOR inside BLOCK comes last and replaces the five elements read before, which are
        // therefore checked on their own further down.
        EXPECT_EQ(form.vector, KaVector(0));
        const double expected[] = {1, 2, 3, 4.5, 0, 6};
        EXPECT_TRUE(Same(form.matrix, KaMatrix(expected, 2, 3))) << form.matrix.AsString();
    }
    TextForm form;
    EXPECT_EQ(form.Read("VECTOR { 5 1 -2.5 3e2 \"text\" - }"), std::vector<eKaParserStatus>{});
    // Elements 4 and 5 are not set here: a new vector holds zeros, which is what the two odd
    // tokens have to give.
    KaVector expected(5);
    expected[1] = 1;
    expected[2] = -2.5;
    expected[3] = 300;
    EXPECT_EQ(form.vector, expected);

    // A matrix of the same size keeps its storage.
    const double* storage = &form.matrix[1][1];
    // A pointer or reference into the matrix thus survives a read that does not change its size.
    EXPECT_EQ(form.Read("MATRIX { 2 2 9 8 7 6 }"), std::vector<eKaParserStatus>{});
    EXPECT_EQ(&form.matrix[1][1], storage);
    EXPECT_EQ(form.matrix.AsString(), "  9.0000000   8.0000000 \n  7.0000000   6.0000000 \n");
}

TEST(KaMatrixText, IncompleteTextLeavesTheValuesAlone)
{
    struct Case {
        const char* text;
        eKaParserStatus error;
    };
    // A size is treated more strictly than an element: 2.0 is refused as a size, whereas an odd
    // element token becomes 0. Negative sizes and 65536 by 65536 are invalid numbers, while
    // missing elements and inner braces are unexpected tokens.
    const Case cases[] = {
        {"VECTOR { 3 1 2 }", ParserErrorNotSpecifiedToken},
        {"BLOCK { VECTOR { 3 1 2 } } MATRIX { 1 1 5 }", ParserErrorNotSpecifiedToken},
        {"MATRIX { 2 2 1 2 3 }", ParserErrorNotSpecifiedToken},
        {"VECTOR { 2 { 1 2 } }", ParserErrorNotSpecifiedToken},
        {"VECTOR { 2 1", ParserErrorNotSpecifiedToken},
        {"VECTOR { -1 }", ParserErrorInvalidNumber},
        {"MATRIX { 2 -2 }", ParserErrorInvalidNumber},
        {"MATRIX { 2.0 2 1 2 3 4 }", ParserErrorNotSpecifiedToken},
        {"MATRIX { 65536 65536 1 }", ParserErrorInvalidNumber},
    };
    for (const Case& c : cases) {
        TextForm form;
        const std::vector<eKaParserStatus> errors = form.Read(c.text);
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_EQ(errors.front(), c.error) << c.text;
        EXPECT_EQ(form.vector, KaVector(-1, -1)) << c.text;
        // In the second row a complete MATRIX follows the faulty block and is not taken over
        // either: reading does not go on after the error.
        EXPECT_TRUE(Same(form.matrix, Counting(2, 2))) << c.text;
    }
}

TEST(KaMatrixText, WriteWritesNothing)
{
    std::ostringstream os;
    // Comparing addresses shows that the stream itself comes back, so calls can be chained.
    EXPECT_EQ(&Counting(3).Write(os), &os);
    EXPECT_EQ(&Counting(2, 2).Write(os), &os);
    EXPECT_EQ(os.str(), "");
}

TEST(KaMatrixText, DebugTexts)
{
    // The decimal point stays a point in a German locale.
    const KaCLocale german(LC_NUMERIC, "de_DE.UTF-8");
    // With a decimal point in force, strtod stops at the comma and returns 1. Without this check
    // the test would pass on a system that lacks the locale and prove nothing.
    if (std::strtod("1,5", nullptr) != 1.5)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is missing";

    const KaVector v(1.5, -2, 0);
    EXPECT_EQ(v.AsString(), "[  1.500000   -2.000000    0.000000   ]");
    const double values[] = {1, -2.5, 1234.5, 0};
    const KaMatrix m(values, 2, 2);
    // Elements are at least 11 characters wide with 7 decimals. 1234.5000000 needs 12, so the
    // column widens rather than cutting digits.
    EXPECT_EQ(m.AsString(), "  1.0000000  -2.5000000 \n1234.5000000   0.0000000 \n");

    CapturedDebugOutput output;
    KaVector(3, 4).DbgPrintf("axis");
    KaVector(1).DbgPrintf();
    m.DbgPrintf();
    m.DbgPrintf("M %d", 7);
    // A vector makes two writes, the second ending with its length in brackets, 5 for (3, 4). A
    // matrix makes one write per row, after a formatted title line if one is given.
    EXPECT_EQ(output.Writes(), (std::vector<std::string>{
                                   "\n[KaVector::DbgPrintf : 297] ",
                                   "axis 3.0000000   4.0000000    (5.0000000)",
                                   "\n[KaVector::DbgPrintf : 297] ",
                                   "0.0000000    (0.0000000)",
                                   "  1.0000000  -2.5000000 \n",
                                   "1234.5000000   0.0000000 \n",
                                   "M 7\n",
                                   "  1.0000000  -2.5000000 \n",
                                   "1234.5000000   0.0000000 \n",
                               }));
}

} // namespace
} // namespace matrix_record_test
