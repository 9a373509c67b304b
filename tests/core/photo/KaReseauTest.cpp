/*
 * Checks how reseaus get from files into memory and back, and how they are found again. Text is
 * written to a temporary folder, read through the list, and compared with the source down to the
 * crosses. Single reseaus are then measured, searched and given placeholder data, and descriptions
 * are matched by name and sub id. The last tests send descriptions and transforms through binary
 * records and text blocks, where damaged input must leave the target as it was.
 */
#include "core/photo/reseau/KaReseauDataDesc.h"
#include "core/photo/reseau/KaReseauFile.h"
#include "core/photo/reseau/KaReseauTrafo.h"
#include "core/photo/reseau/KaReseaufileList.h"
#include "core/textio/KaReader.h"
#include "core/textio/KaReaderObject.h"

#include "tests/core/photo/FileText.h"
#include "tests/core/photo/FakePhotoFrame.h"
#include "tests/support/RecordContainer.h"
#include "tests/support/RecordItemTest.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Compared byte for byte with the output of the digital writer, and also put in front of input
// text, where the reader has to skip it as comment lines.
const std::string kDresHeader = "; \n"
                                "; KASOPLANUM 10 Version 9.050 Digital Camera Reseau File\n"
                                "; \n"
                                "; File Format:\n"
                                ";  { \"ExifKameraType\"  SubId \"Comment\"              Pixel_X  Pixel_Y   CCD_X    CCD_Y    }\n"
                                "; \n"
                                "\n";

// A comparable copy of what matters in a cross, so that whole lists can be checked with one
// EXPECT_EQ, including their order.
struct Cross {
    unsigned int id;
    double x, y;
    short code;

    // Compares the coordinates exactly, without a tolerance, so values such as -50.001 must
    // survive the way through the text unchanged.
    bool operator==(const Cross&) const = default;
};

// GoogleTest prints the values through this operator when a comparison fails. It has to be in the
// namespace of Cross to be found.
std::ostream& operator<<(std::ostream& os, const Cross& c)
{
    return os << '{' << c.id << ' ' << c.x << ' ' << c.y << ' ' << c.code << '}';
}

std::vector<Cross> Crosses(const KaReseauFile& reseau)
{
    std::vector<Cross> crosses;
    for (const KaPoint* p = reseau.GetCrossList().First(); p; p = p->NextConst())
        crosses.push_back({p->GetId(), p->x, p->y, p->GetControlFlags()});
    return crosses;
}

// The digital format creates four corner crosses by itself, so callers need to add none. The
// sensor size determines the cross positions and the regions; the image is 6000 x 4000 pixels in
// each case.
KaReseauFile DigitalReseau(const wchar_t* name, std::uint32_t subId, double sensorWidth, double sensorHeight)
{
    KaReseauFile reseau;
    reseau.SetName(name);
    reseau.SetSubId(subId);
    reseau.SetComment(L"Sensor");
    reseau.CreateDigitalFormat(6000, 4000, sensorWidth, sensorHeight);
    return reseau;
}

class ReseauFiles : public ::testing::Test {
protected:
    ScopedTempFolder folder;
};

TEST_F(ReseauFiles, WrittenReseauFileReadsBackWhole)
{
    KaReseauFile written;
    // The quotes and the accented letter would break the quoted text or the encoding if the writer
    // did not escape and convert them.
    written.SetComment(L"R\u00E9seau \"Nord\"");
    written.SetPhotoRegion(KaRegion(-60.5, -45.25, 60.5, 45.25));
    written.SetBoxRegion(KaRegion(10, -45.25, 60.5, -40));
    written.GetCrossList().Add(KaPoint(11, -50.001, 40.123, 0, 1));
    written.GetCrossList().Add(KaPoint(12, 0.0625, 40.5, 0, 0));
    written.GetCrossList().Add(KaPoint(99, 55.75, -42.125, 0, 2));
    {
        std::ofstream file(folder.Path("Kamera.res"), std::ios::binary);
        written.WriteHeaderComment(file);
        written.Write(file);
    }
    // The stream was closed at the end of the block above, so its buffer is on disk before the
    // file is read.
    const std::string text = FileContent(folder.Path("Kamera.res"));
    EXPECT_EQ(text.substr(0, 45), "; \n; KASOPLANUM 10 Version 9.050 Reseau File\n");
    EXPECT_NE(text.find("; \"Infotext\"         ... Commenttext displayed in a graphical view\n"), std::string::npos);

    KaReseaufileList list;
    ASSERT_TRUE(list.ReadReseauFile(folder.WidePath("Kamera.res")));
    ASSERT_EQ(list.Count(), 1);
    const KaReseauFile& read = *list.First();
    EXPECT_TRUE(read.IsValid());
    // No name was set on the written reseau, so this one comes from the file name.
    EXPECT_EQ(read.GetName(), L"Kamera.res");
    EXPECT_EQ(read.GetComment(), written.GetComment());
    EXPECT_EQ(read.GetPhotoRegion(), written.GetPhotoRegion());
    EXPECT_EQ(read.GetBoxRegion(), written.GetBoxRegion());
    EXPECT_EQ(Crosses(read), Crosses(written));
}

TEST_F(ReseauFiles, ReseauFileReplacesTheEntryOfItsNameAndDigitalFilesAppend)
{
    WriteFileContent(folder.Path("a.res"), "\"eins\" { -1 -1 1 1 } { 0 0 1 1 }\n{ 1 0.5 0.5 0 }\n");
    KaReseaufileList list;
    ASSERT_TRUE(list.ReadReseauFile(folder.WidePath("a.res")));
    // Same path, new content. The second read must replace the entry as a whole: the comment
    // changes and the old cross is gone rather than merged.
    WriteFileContent(folder.Path("a.res"), "\"zwei\" { -2 -2 2 2 } { 0 0 1 1 }\n");
    ASSERT_TRUE(list.ReadReseauFile(folder.WidePath("a.res")));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.First()->GetComment(), L"zwei");
    EXPECT_EQ(list.First()->GetCrossList().Count(), 0);

    const std::string record = "{ \"EOS\" 2 \"Vollformat\" 6000 4000 36 24 }\n";
    // The file holds the same record twice and is read twice. Nothing is merged, so the list grows
    // from 1 to 1 + 2 + 2 = 5.
    WriteFileContent(folder.Path("cams.dres"), kDresHeader + record + record);
    ASSERT_TRUE(list.ReadReseauFile(folder.WidePath("cams.dres")));
    ASSERT_TRUE(list.ReadReseauFile(folder.WidePath("cams.dres")));
    EXPECT_EQ(list.Count(), 5);
}

TEST_F(ReseauFiles, FilesThatHoldNoReseauAreRefused)
{
    KaReseaufileList list;
    // Empty region blocks, as the original writer left them, a missing file, another type, no name.
    WriteFileContent(folder.Path("leer.res"), "\"leer\"\n{ }\n{ }\n\n{ 11 0 0 0 }\n");
    // Starts with a block where the quoted comment is expected. The next file has content that
    // would do for a .res file and is refused for its extension.
    WriteFileContent(folder.Path("falsch.res"), "{ 1 2 3 4 }\n");
    WriteFileContent(folder.Path("kamera.cam"), "\"x\" { -1 -1 1 1 } { 0 0 1 1 }\n");
    for (const char* name : {"leer.res", "fehlt.res", "falsch.res", "kamera.cam"})
        EXPECT_FALSE(list.ReadReseauFile(folder.WidePath(name))) << name;
    EXPECT_FALSE(list.ReadReseauFile(static_cast<const wchar_t*>(nullptr)));
    EXPECT_EQ(list.Count(), 0);

    // A damaged digital record is left out; the records before it stay.
    WriteFileContent(folder.Path("teil.dres"), "{ \"A\" 0 \"\" 10 10 3 2 }\n{ \"B\" 0 \"\" 10 }\n");
    // The second record ends after one pixel count. Reading still reports success because the
    // first record was usable.
    EXPECT_TRUE(list.ReadReseauFile(folder.WidePath("teil.dres")));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.First()->GetName(), L"A");
}

TEST_F(ReseauFiles, DigitalCameraFileOfTheFourCornerReseaus)
{
    KaReseaufileList list;
    list.Add(DigitalReseau(L"Canon \"R5\"", 2, 36, 24));
    list.Add(DigitalReseau(L"Nikon", 0, 23.5, 15.6));
    KaReseauFile three = DigitalReseau(L"drei", 0, 10, 10);
    // Subtract only takes the cross out of the list, so the caller has to delete it.
    delete three.GetCrossList().Subtract(three.GetCrossList().Last());
    list.Add(three);
    // With three crosses above and five here, neither reseau has the four corners that the digital
    // format can express. The writer leaves both out and still succeeds, so the file holds two
    // records for four entries.
    KaReseauFile five = DigitalReseau(L"f\u00FCnf", 0, 10, 10);
    five.GetCrossList().Add(KaPoint(30, 1, 1));
    list.Add(five);
    ASSERT_TRUE(list.WriteDigitalCameraFormat(folder.WidePath("out.dres")));
    // The quotes inside the name are written as %22, since a plain quote would end the text early.
    // Reading turns them back.
    EXPECT_EQ(FileContent(folder.Path("out.dres")),
              kDresHeader
                  + "{  \"Canon %22R5%22\"       2  \"Sensor\"                6000      4000        36        24  }\n"
                    "{  \"Nikon\"                0  \"Sensor\"                6000      4000      23.5      15.6  }\n"
                    "\n; EOF\n");

    KaReseaufileList read;
    ASSERT_TRUE(read.ReadReseauFile(folder.WidePath("out.dres")));
    ASSERT_EQ(read.Count(), 2);
    const KaReseauFile& canon = *read.First();
    EXPECT_EQ(canon.GetName(), L"Canon \"R5\"");
    EXPECT_EQ(canon.GetSubId(), 2u);
    EXPECT_EQ(canon.GetComment(), L"Sensor");
    EXPECT_EQ(canon.GetExifPixelWidth(), 6000);
    EXPECT_EQ(canon.GetExifPixelHeight(), 4000);
    // The crosses sit at half the sensor size, 36 / 2 = 18 and 24 / 2 = 12. The ids run by row and
    // column from the upper left: 11 and 12 above, 21 and 22 below.
    EXPECT_EQ(Crosses(canon), (std::vector<Cross>{{11, -18, 12, 2}, {12, 18, 12, 2}, {21, -18, -12, 2}, {22, 18, -12, 2}}));
    // The region reaches 5 percent beyond the crosses: 18 * 1.05 = 18.9 and 12 * 1.05 = 12.6. The
    // width and height below still give the sensor size of 36 x 24.
    EXPECT_EQ(canon.GetPhotoRegion(), KaRegion(-18.9, -12.6, 18.9, 12.6));
    // The box lies in the lower right of the photo region. It runs from 18.9 / 6 = 3.15 to the
    // right border and is 12.6 / 6 = 2.1 high, so its top is at -10.5.
    EXPECT_EQ(canon.GetBoxRegion(), KaRegion(18.9 / 6, -12.6, 18.9, 12.6 / 6 - 12.6));
    EXPECT_EQ(canon.GetReseauWidth(), 36);
    EXPECT_EQ(canon.GetReseauHeight(), 24);
    // Sensor width by pixel width: 36 / 6000 = 0.006.
    EXPECT_DOUBLE_EQ(canon.GetCCDPixelSize(), 0.006);
    EXPECT_EQ(canon.GetCCDMPixel(), 24e6);

    // The folder was never created, so the file cannot be opened and the writer reports it by its
    // result.
    EXPECT_FALSE(list.WriteDigitalCameraFormat(folder.WidePath("fehlt/out.dres")));
}

// The name is built from parts that are present: a sub id of 0 is left out, and the pixel size
// appears once a digital format is set.
TEST(KaReseauFile, DescriptionNames)
{
    KaReseauFile reseau;
    reseau.SetName(L"R");
    EXPECT_EQ(reseau.GetDescName(), L"R");
    reseau.SetSubId(2);
    EXPECT_EQ(reseau.GetDescName(), L"R 2");
    reseau.CreateDigitalFormat(4000, 3000, 36, 24);
    EXPECT_EQ(reseau.GetDescName(), L"R 2 4000 * 3000 Pixel");
    reseau.SetSubId(0);
    EXPECT_EQ(reseau.GetDescName(), L"R 4000 * 3000 Pixel");
}

TEST(KaReseauFile, EmptyReseauMeasures)
{
    const KaReseauFile reseau;
    EXPECT_FALSE(reseau.IsValid());
    // An empty reseau has a negative size, not 0, so a caller testing for zero would miss it.
    // IsValid is the check to use.
    EXPECT_EQ(reseau.GetReseauWidth(), -20000);
    EXPECT_EQ(reseau.GetReseauHeight(), -20000);
    EXPECT_EQ(reseau.GetCCDPixelSize(), 1e-6);
    double distance = 5;
    EXPECT_EQ(reseau.FindNearest(KaPoint(0, 1, 1), &distance), nullptr);
    // The start values show that a failed search leaves both ids untouched.
    unsigned int ul = 77, lr = 78;
    EXPECT_FALSE(reseau.FindCrossId(&ul, &lr));
    EXPECT_EQ(ul, 77u);
    EXPECT_EQ(lr, 78u);
}

TEST(KaReseauFile, PlaceholderOnlyForAnInvalidReseau)
{
    KaReseauFile reseau;
    reseau.GenerateDummyData();
    EXPECT_TRUE(reseau.IsValid());
    EXPECT_EQ(reseau.GetName(), L">>DUMMY DATA<<");
    EXPECT_EQ(reseau.GetComment(), L">>DUMMY DATA<<");
    EXPECT_EQ(reseau.GetPhotoRegion(), KaRegion(-20, -14, 20, 14));
    EXPECT_EQ(reseau.GetBoxRegion(), KaRegion(2, -14, 20, -12));
    // A grid of three by three: the tens digit 1, 3, 5 goes down the rows and the units digit 1,
    // 4, 7 goes along the columns, at steps of 10 and 15.
    EXPECT_EQ(Crosses(reseau), (std::vector<Cross>{{11, -15, 10, 0},
                                                   {14, 0, 10, 0},
                                                   {17, 15, 10, 0},
                                                   {31, -15, 0, 0},
                                                   {34, 0, 0, 0},
                                                   {37, 15, 0, 0},
                                                   {51, -15, -10, 0},
                                                   {54, 0, -10, 0},
                                                   {57, 15, -10, 0}}));
    // A reseau that is already valid keeps its name and its four crosses, so the call cannot
    // overwrite real data.
    KaReseauFile digital = DigitalReseau(L"D", 0, 36, 24);
    digital.GenerateDummyData();
    EXPECT_EQ(digital.GetName(), L"D");
    EXPECT_EQ(digital.GetCrossList().Count(), 4);
}

TEST(KaReseauFile, CrossSelectionAndCornerCrosses)
{
    KaReseauFile reseau;
    reseau.GenerateDummyData();
    unsigned int ul = 0, lr = 0;
    // Finds the outer crosses of the grid: 11 at the upper left (-15, 10) and 57 at the lower
    // right (15, -10).
    EXPECT_TRUE(reseau.FindCrossId(&ul, &lr));
    EXPECT_EQ(ul, 11u);
    EXPECT_EQ(lr, 57u);

    // Id 99 is not in the grid, so selecting these three gives 2. The selected ids come back in
    // the order of the cross list, 14 before 57, and not in the order given here.
    const unsigned int ids[] = {57, 14, 99};
    EXPECT_EQ(reseau.SelectCross(nullptr, 3), 0);
    EXPECT_EQ(reseau.SelectCross(ids, 0), 0);
    EXPECT_EQ(reseau.SelectCross(ids, 3), 2);
    unsigned int selected[4] = {};
    EXPECT_EQ(reseau.FindUserSelectedCrosses(selected, 4), 2);
    EXPECT_EQ(selected[0], 14u);
    EXPECT_EQ(selected[1], 57u);
    // The second argument is the room in the array, so with room for one the result is 1 although
    // two crosses are selected.
    EXPECT_EQ(reseau.FindUserSelectedCrosses(selected, 1), 1);
    // A new selection replaces the old one.
    EXPECT_EQ(reseau.SelectCross(ids + 2, 1), 0);
    // The new selection held just the unknown id 99. It matched nothing but still cleared the two
    // crosses selected before.
    EXPECT_EQ(reseau.FindUserSelectedCrosses(selected, 4), 0);

    double distance = 0;
    // The point (14, 1) is one unit away from cross 37 at (15, 0) in both directions, so the
    // distance is the square root of 2.
    const KaPoint* nearest = reseau.FindNearest(KaPoint(0, 14, 1), &distance);
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(nearest->GetId(), 37u);
    EXPECT_DOUBLE_EQ(distance, std::hypot(1.0, 1.0));
}

TEST(KaReseauFile, ReseauOfAPhoto)
{
    const FakePhotoFrame photo;
    const KaReseauFile reseau(photo);
    EXPECT_TRUE(reseau.IsValid());
    EXPECT_EQ(reseau.GetName(), L"IMG_0012");
    EXPECT_EQ(reseau.GetPhotoRegion(), photo.image);
    EXPECT_EQ(reseau.GetExifPixelWidth(), 4000);
    EXPECT_EQ(reseau.GetCrossList().Count(), 0);

    KaReseauFile corners;
    // Fractions of a pixel are cut off, not rounded: 4000.9 becomes 4000. The second region is
    // taken over as the photo region unchanged, without the margin that the form with a sensor
    // size adds.
    corners.CreateDigitalFormat(KaRegion(0, 0, 4000.9, 3000.2), photo.image);
    EXPECT_EQ(corners.GetExifPixelWidth(), 4000);
    EXPECT_EQ(corners.GetExifPixelHeight(), 3000);
    EXPECT_EQ(corners.GetPhotoRegion(), photo.image);
    EXPECT_EQ(Crosses(corners),
              (std::vector<Cross>{{11, -12, 9, 2}, {12, 12, 9, 2}, {21, -12, -9, 2}, {22, 12, -9, 2}}));
}

TEST(KaReseaufileList, FindsByNameIgnoringCaseAndByExactSubId)
{
    KaReseaufileList list;
    // Two entries share one name, so only the sub id can tell them apart. A search with sub id 0
    // finds neither; it is no wildcard in the list.
    list.Add(DigitalReseau(L"Canon", 1, 36, 24));
    list.Add(DigitalReseau(L"Canon", 2, 22, 15));
    EXPECT_EQ(list.FindReseauFile(KaReseauDataDesc(L"CANON", 2)), list.Last());
    EXPECT_EQ(list.FindReseauFile(KaReseauDataDesc("canon", 1)), list.First());
    EXPECT_EQ(list.FindReseauFile(KaReseauDataDesc(L"Canon", 0)), nullptr);
    EXPECT_EQ(list.FindReseauFile(KaReseauDataDesc(L"Nikon", 1)), nullptr);

    FakePhotoFrame photo;
    // The search by photo uses the reseau description that the photo carries, again ignoring case.
    photo.reseau.Set("cAnOn", 1);
    EXPECT_EQ(list.FindReseauFile(&photo), list.First());
    EXPECT_EQ(list.FindReseauFile(static_cast<const KaPhotoFrame*>(nullptr)), nullptr);
}

TEST(KaReseauDataDesc, MatchesByNameAndBySubIdWhenTheOtherHasOne)
{
    const KaReseauFile reseau = DigitalReseau(L"Canon", 3, 36, 24);
    const KaReseauDataDesc desc(reseau);
    EXPECT_EQ(desc.GetName(), L"Canon");
    EXPECT_EQ(desc.GetId(), 3u);
    EXPECT_EQ(desc.GetSubName(), L"Sensor");
    // A sub id of 0 on the right side accepts any sub id on the left, here 3. Another sub id such
    // as 4 has to be equal.
    EXPECT_TRUE(desc == KaReseauDataDesc(L"canon", 0));
    EXPECT_TRUE(desc == KaReseauDataDesc(L"CANON", 3));
    EXPECT_FALSE(desc == KaReseauDataDesc(L"Canon", 4));
    EXPECT_FALSE(desc == KaReseauDataDesc(L"Nikon", 0));
    // Match accepts the pair although the sub ids are 4 and 3, while ExactMatch refuses it. The
    // two must not be swapped.
    EXPECT_TRUE(KaReseauDataDesc(L"Canon", 4).Match(desc));
    EXPECT_FALSE(KaReseauDataDesc(L"Canon", 4).ExactMatch(desc));

    KaReseauDataDesc other(L"x", 1);
    other.Set("Stra\u00DFe", 9);
    EXPECT_EQ(other.GetName(), L"Stra\u00DFe");
    other.Set(&reseau);
    EXPECT_EQ(other.GetSubName(), L"Sensor");
    // A null reseau changes nothing, so the name taken over from the previous one stays.
    other.Set(static_cast<const KaReseauFile*>(nullptr));
    EXPECT_EQ(other.GetName(), L"Canon");
}

using ReseauRecord = RecordItemTest;

TEST_F(ReseauRecord, DescriptionRoundTripsAndRefusesDamage)
{
    KaReseauDataDesc written(L"R\u00E9seau", 0x01020304);
    KaReseauFile reseau;
    reseau.SetComment(L"Kommentar \U0001F4F7");
    // Set takes over the reseau's sub id in place of 0x01020304, which is why the record below
    // starts with four zero bytes.
    written.Set(&reseau);
    // Goes through the copy constructor and the assignment, so a field that either one forgot
    // would be missing from the record.
    written = KaReseauDataDesc(written);
    WriteItem([&](CZipWrapper& z) { written.WriteV9(&z); });
    const std::string bytes = RestOfItem();
    EXPECT_EQ(bytes.substr(0, 4), std::string("\0\0\0\0", 4)) << "the sub id of the reseau";

    // The item was used up by taking its bytes above, so it is written again for the reader.
    WriteItem([&](CZipWrapper& z) { written.WriteV9(&z); });
    KaReseauDataDesc read;
    ASSERT_TRUE(read.ReadV9(&reader));
    EXPECT_EQ(read.GetName(), written.GetName());
    EXPECT_EQ(read.GetId(), written.GetId());
    EXPECT_EQ(read.GetSubName(), L"Kommentar \U0001F4F7");

    // Cuts the record at each length from 0 to one byte short. A read that fails must leave the
    // old name and id, so the values may be taken over only once the whole record has been read.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        WriteBytes(bytes, size);
        KaReseauDataDesc before(L"alt", 5);
        EXPECT_FALSE(before.ReadV9(&reader)) << size;
        EXPECT_EQ(before.GetName(), L"alt");
        EXPECT_EQ(before.GetId(), 5u);
    }
}

TEST_F(ReseauRecord, TransformRecordHoldsTheTransformOnly)
{
    KaReseauTrafo written;
    written.Set(1.0, 2.0, 3.0, 4.0, 5.0, 6.0);
    written.SetId(12);
    written.SetName(L"Haupt");
    WriteItem([&](CZipWrapper& z) { written.WriteV9(&z); });
    // The id and the name set above are not part of the record, which is why they come back as 0
    // and empty.
    EXPECT_EQ(reader.ReadBytesLeft(), 164u);
    KaReseauTrafo read;
    ASSERT_TRUE(read.ReadV9(&reader));
    EXPECT_EQ(read.GetType(), KaTrafo2DAffin);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(read.GetCoefficient(i), i + 1.0);
    EXPECT_EQ(read.GetId(), 0u);
    EXPECT_EQ(read.GetName(), L"");
}

TEST(KaReseauTrafo, CopiesTakeTheTransformAndAssignmentTheIdToo)
{
    KaReseauTrafo source;
    source.Set(10.0, 0.0, 20.0, 1.0);
    source.SetId(4);
    source.SetName(L"Vor");
    // The copy constructor takes the type and coefficients but neither id nor name. The assignment
    // below also takes the id, while the target keeps its own name.
    const KaReseauTrafo copy(source);
    EXPECT_EQ(copy.GetType(), KaTrafo2DHelmert);
    EXPECT_EQ(copy.GetId(), 0u);
    EXPECT_EQ(copy.GetName(), L"");
    KaReseauTrafo target;
    target.SetName(L"Ziel");
    target = source;
    EXPECT_EQ(target.GetId(), 4u);
    EXPECT_EQ(target.GetName(), L"Ziel");
    EXPECT_EQ(target.GetCoefficient(2), 20.0);
    const KaReseauTrafo fresh;
    EXPECT_EQ(fresh.GetType(), KaTrafo2DNone);
}

// Reads the text forms of a transform block by block through the catch-all object.
class TrafoTexts : public LinkHdl {
public:
    // Called through the Link for each block the reader meets. The opening brace has to be
    // consumed first, because the transform's own readers begin with the content behind it.
    std::int32_t Read(void* argument)
    {
        auto* object = static_cast<KaReaderObject*>(argument);
        KaStreamParser tokens = object->GetStreamParser();
        tokens.GetParser().GetToken(KaTokBlockOpen);
        tokens.Next();
        KaReseauTrafo trafo;
        if (older)
            trafo.ReadV50(object);
        else
            trafo.Read(object);
        read.push_back(trafo);
        // The name is kept separately because copying a transform into the vector drops it.
        names.push_back(trafo.GetName());
        return 1;
    }

    // Selects the reader for the older text form. It must be set before the file is processed.
    bool older = false;
    std::vector<KaReseauTrafo> read;
    std::vector<std::wstring> names;
};

TEST_F(ReseauFiles, TransformTextForms)
{
    KaReseauTrafo written;
    written.Set(1.5, -2.0, 0.25, 1e-7, 3.0, -4.5);
    std::ostringstream text;
    // Write puts out just the content of the block, so the braces are added around it here.
    text << '{';
    written.Write(text) << "}\n";
    WriteFileContent(folder.Path("trafo.txt"), text.str());
    // Older form: old code (0 projective, 2 Helmert, others no values), the values, then the name.
    WriteFileContent(folder.Path("trafo50.txt"), "{ 0 1 2 3 4 5 6 7 8 \"Projektiv %22alt%22\" }\n"
                                          "{ 2 1 2 3 4 \"Helmert\" }\n"
                                          "{ 9 \"ohne\" }\n");

    TrafoTexts texts;
    // The link keeps pointing at this one object, and the catch-all object serves both readers.
    // The object must therefore outlive both runs.
    KaReaderObject catchAll(Link(&texts, &TrafoTexts::Read));
    KaReader reader(folder.WidePath("trafo.txt"));
    reader.RegisterObject(catchAll);
    reader.DoProcess(true);
    EXPECT_EQ(reader.GetReadErrorCount(), 0) << text.str();
    ASSERT_EQ(texts.read.size(), 1u);
    EXPECT_EQ(texts.read[0].GetType(), KaTrafo2DAffin);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(texts.read[0].GetCoefficient(i), written.GetCoefficient(i));

    // Assigning a new value empties the results but keeps the object in place, so the link stays
    // valid. It also resets the flag, so older has to be set afterwards.
    texts = TrafoTexts();
    texts.older = true;
    KaReader older(folder.WidePath("trafo50.txt"));
    older.RegisterObject(catchAll);
    older.DoProcess(true);
    EXPECT_EQ(older.GetReadErrorCount(), 0);
    // One transform per block, each with its own number of values before the name: eight for
    // projective, four for Helmert, none for the unknown code 9.
    ASSERT_EQ(texts.read.size(), 3u);
    EXPECT_EQ(texts.read[0].GetType(), KaTrafo2DProjektiv);
    EXPECT_EQ(texts.read[0].GetCoefficient(7), 8.0);
    EXPECT_EQ(texts.names[0], L"Projektiv \"alt\"");
    EXPECT_EQ(texts.read[1].GetType(), KaTrafo2DHelmert);
    EXPECT_EQ(texts.read[1].GetCoefficient(3), 4.0);
    EXPECT_EQ(texts.read[2].GetType(), KaTrafo2DNone);
    EXPECT_EQ(texts.names[2], L"ohne");
}

} // namespace
