#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"
#include "core/points/KaPointRWMask.h"
#include "core/textio/KaReader.h"
#include "core/textio/KaStreamFormat.h"
#include "core/textio/KaWriter.h"
#include "core/util/KaAlphaNumericId.h"

#include "tests/core/points/PointSamples.h"
#include "tests/core/textio/TextFile.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace point_text_test {
namespace {

using Table = TKaFormatTable<eKaPointRWMask>;

Table Columns(std::initializer_list<eKaPointRWMask> codes)
{
    std::vector<eKaPointRWMask> array(codes);
    array.push_back(KaPointRWEnd);
    return Table(array.data());
}

// Every column that carries a field of the point, in both forms.
const Table kEveryField = Columns({KaPointRWId, KaPointRWName, KaPointRWFlag, KaPointRWControlNumber,
                                   KaPointRWObject, KaPointRWPhoto, KaPointRWCamera, KaPointRWX, KaPointRWY,
                                   KaPointRWZ, KaPointRWDx, KaPointRWDy, KaPointRWDz, KaPointRWDs, KaPointRWRedu1,
                                   KaPointRWRedu2, KaPointRWRedu3, KaPointRWColor, KaPointRWImageCount, KaPointRWVx,
                                   KaPointRWVy, KaPointRWVz, KaPointRWZero});
// The other names of the same fields.
const Table kOtherNames = Columns({KaPointRWId, KaPointRWControl123, KaPointRWResidualX, KaPointRWResidualY,
                                   KaPointRWResidualZ, KaPointRWSx, KaPointRWSy, KaPointRWSz});

struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

std::string Written(const KaPoint& point, const Table& table)
{
    std::ostringstream os;
    point.Write(os, table);
    return os.str();
}

// The point of one line, read from a fresh point.
KaPoint LineRead(std::string line, const Table& table, int* fields = nullptr)
{
    KaPoint point;
    const int taken = point.Read(line.data(), table);
    if (fields)
        *fields = taken;
    return point;
}

// Reads the points of the keyword POINTS of a block text file into a list.
class PointBlock : public LinkHdl {
public:
    explicit PointBlock(const Table& table) : list(table) {}

    std::int32_t ReadPoints(void* argument) { return list.Read(static_cast<KaReaderObject*>(argument)); }

    // The errors the reader noted.
    int Read(const std::string& text)
    {
        const TextFile file(text);
        KaReader reader(file.WidePath());
        KaReaderObject points("POINTS", Link(this, &PointBlock::ReadPoints));
        reader.RegisterObject(points);
        reader.DoProcess(true);
        return reader.GetReadErrorCount();
    }

    KaPointList list;
};

std::string BlockText(const KaPointList& list)
{
    KaWriterReset();
    std::ostringstream os;
    os << "POINTS " << KaBeginBlockNL;
    list.Write(os);
    os << KaEndBlockNL << Kaendl << "END 1" << Kaendl;
    return os.str();
}

TEST(KaPointText, WritesTheColumnsOfACoordinateFileLine)
{
    const KaPoint point(17, 1.5, 2.25, 3, KaPoint::kControlZ);
    const std::string line = Written(point, kKaCooColumns);
    EXPECT_EQ(line, "         17    3                   1.5                  2.25                     3");
    EXPECT_EQ(line.size(), 82u);

    KaPoint named(4000000000u, 0, 0, 0);
    named.SetName(L"Pfeiler \"S\u00FCd\"");
    named.SetFlag(static_cast<int>(0x80000001u));
    named.SetColor(0xFF00FF);
    EXPECT_EQ(Written(named, Columns({KaPointRWId, KaPointRWName, KaPointRWFlag, KaPointRWColor})),
              " 4000000000 \"Pfeiler %22S\xC3\xBC" "d%22\"             2147483649              16711935");
    EXPECT_EQ(Written(named, Columns({KaPointRWId, KaPointRWObject})),
              " 4000000000              0 \"Pfeiler %22S\xC3\xBC" "d%22\"")
        << "the object form has id 0";
    EXPECT_EQ(Written(named, Columns({KaPointRWZero, KaPointRWAlphaNumId, KaPointRWSkip})), "        0");

    // Sixteen significant digits, whatever the locale of the stream.
    KaPoint precise(1, 1.0 / 3, -2.5e-12, 1e22);
    std::ostringstream os;
    os.imbue(std::locale(std::locale::classic(), new DecimalComma));
    precise.Write(os, Columns({KaPointRWX, KaPointRWY, KaPointRWZ}));
    EXPECT_EQ(os.str(), "    0.3333333333333333              -2.5e-12                 1e+22");
}

TEST(KaPointText, LineReaderAssignsTheFieldsToTheColumns)
{
    int fields = 0;
    KaPoint point = LineRead("12 1.0 2.0 3.0", kKaCooColumns, &fields);
    EXPECT_EQ(fields, 4);
    EXPECT_EQ(point.GetId(), 12u);
    EXPECT_EQ(point.GetControlFlags(), KaPoint::kControlX) << "the second field holds the digit 1";
    EXPECT_EQ(point.x, 2.0);
    EXPECT_EQ(point.y, 3.0);
    EXPECT_EQ(point.z, 0.0);

    const Table nameFirst = Columns({KaPointRWName, KaPointRWId, KaPointRWX, KaPointRWY, KaPointRWZ});
    point = LineRead("\"P 1\";17;1.5;2;3", nameFirst, &fields);
    EXPECT_EQ(fields, 5);
    EXPECT_EQ(point.GetName(), L"P 1");
    EXPECT_EQ(point.GetId(), 17u);
    EXPECT_EQ(point.x, 1.5);
    EXPECT_EQ(point.y, 2.0);
    EXPECT_EQ(point.z, 3.0);
    point = LineRead("\"P 1\";17;1,5;2;3", nameFirst);
    EXPECT_EQ(point.x, 1.0) << "the comma separates fields";
    EXPECT_EQ(point.y, 5.0);
    EXPECT_EQ(point.z, 2.0);

    point = LineRead(" 1 ; 4294967295 ;-1 , 16777215\t3000000000 ;", Columns({KaPointRWId, KaPointRWPhoto,
                                                                           KaPointRWFlag, KaPointRWColor,
                                                                           KaPointRWCamera, KaPointRWX}),
                     &fields);
    EXPECT_EQ(fields, 5) << "the columns outlast the fields";
    EXPECT_EQ(point.GetPhotoNumber(), 4294967295u) << "unsigned numbers read back whole";
    EXPECT_EQ(point.GetFlag(), -1);
    EXPECT_EQ(point.GetColor(), 16777215u);
    EXPECT_EQ(point.GetCameraNumber(), 3000000000u);

    point = LineRead("5 0 \"Nord Ost\" 2.5", Columns({KaPointRWId, KaPointRWObject, KaPointRWX}), &fields);
    EXPECT_EQ(fields, 4) << "the object form is an id and a name";
    EXPECT_EQ(point.GetName(), L"Nord Ost");
    EXPECT_EQ(point.x, 2.5);

    point = LineRead("9 skipped 7 1.5", Columns({KaPointRWId, KaPointRWSkip, KaPointRWDs, KaPointRWX}), &fields);
    EXPECT_EQ(fields, 4);
    EXPECT_EQ(point.x, 1.5) << "columns without a field of their own still take one";
}

TEST(KaPointText, LineReaderTakesAlphanumericIds)
{
    ResetAlphaNumericIdTables();
    const Table alphanumeric = Columns({KaPointRWAlphaNumId, KaPointRWX, KaPointRWY, KaPointRWZ});
    KaPoint point = LineRead("A12 5 6 7", alphanumeric);
    EXPECT_EQ(point.GetName(), L"A12");
    EXPECT_EQ(point.GetId(), static_cast<unsigned int>(GetIdFromAlphaNumericString("A12")));
    EXPECT_EQ(point.GetId(), 1012u);
    EXPECT_EQ(point.z, 7.0);

    point = LineRead("42 5 6 7", alphanumeric);
    EXPECT_EQ(point.GetId(), 42u);
    EXPECT_EQ(point.GetName(), L"");

    point = LineRead("0 5 6 7", alphanumeric);
    EXPECT_EQ(point.GetName(), L"0") << "0 is no id here";
    EXPECT_EQ(point.GetId(), 0u);
}

TEST(KaPointText, LineReaderTakesNamesAsUtf8OrAsWindows1252)
{
    const Table names = Columns({KaPointRWId, KaPointRWName});
    EXPECT_EQ(LineRead("1 \"M\xC3\xBCller\"", names).GetName(), L"M\u00FCller");
    EXPECT_EQ(LineRead("1 \"M\xFCller \x80\"", names).GetName(), L"M\u00FCller \u20AC");
    EXPECT_EQ(LineRead("1 Stra\xDF" "e", names).GetName(), L"Stra\u00DFe");
    EXPECT_EQ(LineRead("1 \"a%22b%0Ac\"", names).GetName(), L"a\"b\nc");
    EXPECT_EQ(LineRead("1 \"\"", names).GetName(), L"");
}

TEST(KaPointText, BlockFormReadsBackEveryField)
{
    for (const Table* table : {&kEveryField, &kOtherNames}) {
        KaPointList list(*table);
        list.Add(FullPoint(3, L"Pfeiler \"S\u00FCd\"; Ecke"));
        list.Add(FullPoint(0, L"{ }"));
        list.Add(FullPoint(4294967295u, L""));

        PointBlock block(*table);
        EXPECT_EQ(block.Read(BlockText(list)), 0);

        KaPointList expected;
        for (const KaPoint* point = list.First(); point; point = point->NextConst()) {
            if (table == &kEveryField) {
                expected.Add(*point);
                continue;
            }
            KaPoint carried(point->GetId(), 0, 0, 0, point->GetControlFlags());
            carried.dx = point->dx;
            carried.dy = point->dy;
            carried.dz = point->dz;
            carried.r1 = point->r1;
            carried.r2 = point->r2;
            carried.r3 = point->r3;
            expected.Add(carried);
        }
        ExpectSameList(block.list, expected);
    }
}

TEST(KaPointText, BlockFormEndsAtTheBraceAndReportsWrongTokens)
{
    const Table alphanumeric = Columns({KaPointRWAlphaNumId, KaPointRWX, KaPointRWY, KaPointRWZ});
    PointBlock block(alphanumeric);
    EXPECT_EQ(block.Read("POINTS {\n0 5 6 7\nA7 1 2 3\n}\n"), 0);
    ASSERT_EQ(block.list.Count(), 2);
    EXPECT_EQ(block.list.First()->GetId(), 0u) << "digits are the id, 0 too";
    EXPECT_EQ(block.list.First()->GetName(), L"");
    EXPECT_EQ(block.list.Last()->GetName(), L"A7");

    PointBlock empty(kKaCooColumns);
    EXPECT_EQ(empty.Read("POINTS { }\n"), 0);
    EXPECT_EQ(empty.list.Count(), 0);

    PointBlock mistyped(kKaCooColumns);
    EXPECT_EQ(mistyped.Read("POINTS {\n1 3 1.5 2 3\n2 \"3\" 1 2 3\n}\n"), 1);
    EXPECT_EQ(mistyped.list.Count(), 1);

    PointBlock tooLarge(alphanumeric);
    EXPECT_EQ(tooLarge.Read("POINTS {\n1 1 2 3\n99999999999 1 2 3\n}\n"), 1) << "digits beyond an id are refused";
    EXPECT_EQ(tooLarge.list.Count(), 1);

    PointBlock truncated(alphanumeric);
    EXPECT_GE(truncated.Read("POINTS {\nA1 1 2 3\n"), 1);
    EXPECT_EQ(truncated.list.Count(), 1);

    // Columns that take no token read only an empty block.
    PointBlock tokenless(Columns({static_cast<eKaPointRWMask>(115)}));
    EXPECT_EQ(tokenless.Read("POINTS { }\n"), 0);
    EXPECT_EQ(tokenless.Read("POINTS { 1 }\n"), 1);
    EXPECT_EQ(tokenless.list.Count(), 0);
}

} // namespace
} // namespace point_text_test
