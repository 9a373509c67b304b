// Photo records: the binary record in the container, photo lists, damaged records, and the keyword text
// record that photos are read from.

#include "core/photo/image/KaPhoto.h"
#include "core/photo/image/KaPhotoList.h"

#include "tests/core/photo/CameraSamples.h"
#include "tests/core/photo/PhotoSamples.h"
#include "tests/core/photo/PhotoText.h"
#include "tests/support/RecordContainer.h"
#include "tests/support/RecordItemTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// A rectification whose every part differs from a default one.
KaKaspTrafo FullKasp(unsigned int id)
{
    KaKaspTrafo kasp;
    kasp.SetId(id);
    kasp.SetName(L"Wand S\u00FCd");
    const double h[9] = {1.1, 0.1, 3, -0.2, 0.9, 4, 1e-4, 2e-4, 1};
    kasp.SetKaspMat(KaMatrix(h, 3, 3));
    // This swaps the second and third axes and shifts by 5, 6 and 7, so it differs from the
    // identity in both its rotation and its shift.
    const double t[16] = {1, 0, 0, 5, 0, 0, 1, 6, 0, 1, 0, 7, 0, 0, 0, 1};
    kasp.SetTransMat(KaMatrix(t, 4, 4));
    // Ids 1 and 2 are used in both point lists, so the two lists pair up by id.
    kasp.GetPPList().AddPoint(KaPoint(1, 0, 0, 0));
    kasp.GetPPList().AddPoint(KaPoint(2, 4, 0, 0));
    kasp.GetBikoList().AddPoint(KaPoint(1, -5, -3));
    kasp.GetBikoList().AddPoint(KaPoint(2, 5, -3));
    kasp.GetParallelDef().MakeDefLine(1, 2);
    kasp.GetRegion().AddPoint(KaPoint(0, -6, -4));
    kasp.GetRegion().AddPoint(KaPoint(0, 6, -4));
    kasp.GetRegion().AddPoint(KaPoint(0, 0, 5));
    kasp.SetActive(true);
    kasp.SetDistortCameraFlag(true);
    kasp.SetDistortCameraParam(FullCamera(5, KaCameraKaso, "Verzeichnung", 2.0));
    kasp.SetAutoConnect(true);
    return kasp;
}

// A photo with every field of the binary record set to a value of its own.
void FillPhoto(KaPhoto& photo, unsigned int id)
{
    // The contents depend on the id alone. Tests rely on this to rebuild an equal photo for
    // comparison instead of copying one.
    photo.SetId(id);
    // The backslashes here, and the quotes and the letter outside ASCII in the comment below,
    // would show an escaping or character set error in the record.
    photo.SetName(L"C:\\Bilder\\IMG_" + std::to_wstring(id) + L".JPG");
    photo.SetFlag(0x12);
    photo.SetComment(L"Fassade \u00D6st \"2\"");
    photo.SetActiveFlag(KaPhotoExtern);
    photo.SetLayer(3);
    photo.SetRotation(2);
    photo.SetHasAOR(true);
    photo.SetScale(0.25);
    photo.SetPhototype(KaPhotoAnalog);
    photo.SetDigitizer(44);
    photo.SetPixelRegion(KaRegion(1, 2, 4001, 3002));
    photo.SetBikoRegion(KaRegion(-12, -9, 12, 9.5));
    photo.GetCamera() = FullCamera(9, KaCameraPinholeRadial, "Kamera", 3.0);
    photo.SetReseauData(KaReseauDataDesc(L"R\u00E9seau", 6));
    photo.SetReseauPreTrafo(SamplePreTrafo());
    photo.SetReseauMainTrafo(SampleProjectiveMain());
    photo.SetPolyInvTrafo(SamplePolynomial(true));
    photo.SetRotAOR(0.1, -0.2, 0.3);
    photo.SetPosAOR(10.5, -20.25, 5.125);
    photo.AddKaspTrafo(FullKasp(1), false);
    // The rectification ids leave a gap, so the id cannot be mistaken for the position in the
    // list.
    photo.AddKaspTrafo(FullKasp(4), false);
    photo.IncLastKaspId(4);
    photo.SetDigPictPage(2);
    photo.SetDigPictRot(3);
    photo.SetScreenPos(KaPosition(120, 340));
    photo.SetScreenScale(75);
    photo.SetScreenFlags(0x101);
    photo.SetSetupId(L"TPS-17");
    photo.GetPixelSize();
}

// fromRecord: read was read from written's record, which replaces the camera's RM by 2.1 · R0.
void ExpectSameRecord(const KaPhoto& read, const KaPhoto& written, const std::string& label, bool fromRecord = true)
{
    EXPECT_EQ(read.GetId(), written.GetId()) << label;
    EXPECT_EQ(read.GetName(), written.GetName()) << label;
    EXPECT_EQ(read.GetFlag(), written.GetFlag()) << label;
    EXPECT_EQ(read.GetComment(), written.GetComment()) << label;
    EXPECT_EQ(read.GetActiveFlag(), written.GetActiveFlag()) << label;
    EXPECT_EQ(read.GetLayer(), written.GetLayer()) << label;
    EXPECT_EQ(read.GetRotation(), written.GetRotation()) << label;
    EXPECT_EQ(read.HasAOR(), written.HasAOR()) << label;
    EXPECT_EQ(read.GetScale(), written.GetScale()) << label;
    EXPECT_EQ(read.GetPixelSize(), written.GetPixelSize()) << label;
    EXPECT_EQ(read.GetPhototype(), written.GetPhototype()) << label;
    EXPECT_EQ(read.GetDigitizerId(), written.GetDigitizerId()) << label;
    EXPECT_TRUE(read.GetPixelRegion() == written.GetPixelRegion()) << label;
    EXPECT_TRUE(read.GetBikoRegion() == written.GetBikoRegion()) << label;
    // The adjustment is made on a copy because written is constant. A photo that was filled in
    // memory and not read keeps its RM, so such a comparison passes false for fromRecord.
    KaCamera expected = written.GetCamera();
    if (fromRecord)
        expected.RM = expected.R0 * 2.1;
    ExpectSameCamera(read.GetCamera(), expected, label);
    EXPECT_TRUE(read.GetReseauData().ExactMatch(written.GetReseauData())) << label;
    for (int i = 0; i < KaTrafo2d::kCoefficients; ++i) {
        EXPECT_EQ(read.GetReseauPreTrafo().GetCoefficient(i), written.GetReseauPreTrafo().GetCoefficient(i));
        EXPECT_EQ(read.GetReseauMainTrafo().GetCoefficient(i), written.GetReseauMainTrafo().GetCoefficient(i));
        EXPECT_EQ(read.GetReseauPolyInv().GetCoefficient(i), written.GetReseauPolyInv().GetCoefficient(i));
    }
    EXPECT_EQ(read.GetReseauMainTrafo().GetType(), written.GetReseauMainTrafo().GetType()) << label;
    // The matrices are compared through their text form, here and for the rectifications below.
    EXPECT_EQ(read.GetRotAOR().AsString(), written.GetRotAOR().AsString()) << label;
    EXPECT_TRUE(read.GetPosAOR() == written.GetPosAOR()) << label;
    // The loop below ends with the shorter list, so without this check missing rectifications at
    // the end would go unnoticed.
    ASSERT_EQ(read.GetKaspList().Count(), written.GetKaspList().Count()) << label;
    for (const KaKaspTrafo *r = read.FirstKaspTrafo(), *w = written.FirstKaspTrafo(); r && w;
         r = r->NextConst(), w = w->NextConst()) {
        EXPECT_EQ(r->GetId(), w->GetId()) << label;
        EXPECT_EQ(r->GetName(), w->GetName()) << label;
        EXPECT_EQ(r->GetFlag(), w->GetFlag()) << label;
        EXPECT_EQ(r->GetKaspMat().AsString(), w->GetKaspMat().AsString()) << label;
        // For the region and the lines the comparison covers the number of entries, not their
        // coordinates.
        EXPECT_EQ(r->GetRegion().Count(), w->GetRegion().Count()) << label;
        EXPECT_EQ(r->GetParallelDef().GetLines().Count(), w->GetParallelDef().GetLines().Count()) << label;
    }
    EXPECT_EQ(read.GetLastKaspId(), written.GetLastKaspId()) << label;
    EXPECT_EQ(read.GetDigPictPage(), written.GetDigPictPage()) << label;
    EXPECT_EQ(read.GetDigPictRot(), written.GetDigPictRot()) << label;
    EXPECT_TRUE(read.GetScreenPos() == written.GetScreenPos()) << label;
    EXPECT_EQ(read.GetScreenScale(), written.GetScreenScale()) << label;
    EXPECT_EQ(read.GetScreenFlags(), written.GetScreenFlags()) << label;
    EXPECT_EQ(read.GetSetupId(), written.GetSetupId()) << label;
}

using PhotoRecord = RecordItemTest;

// The two point lists and the exposure distance are filled before writing so that their absence
// after reading proves they are not in the record, rather than that they were empty from the
// start.
TEST_F(PhotoRecord, EveryFieldRoundTripsAndTheListsStayOut)
{
    KaPhoto written;
    FillPhoto(written, 77);
    written.AddImo(KaPoint(3, 1, 2), KaBikoPreTrafo);
    written.AddMeasure(KaPoint(4, 1, 2), KaBikoPreTrafo);
    written.SetExposureDistance(3.5);
    WriteItem([&](CZipWrapper& z) { EXPECT_TRUE(written.WriteV9(&z)); });
    KaPhoto read(&reader);
    // Nothing may be left over: a field written but not read would leave bytes here even if the
    // others matched.
    EXPECT_TRUE(reader.Eof());
    ExpectSameRecord(read, written, "photo");
    EXPECT_EQ(read.CountImo(), 0);
    EXPECT_EQ(read.CountMeasure(), 0);
    EXPECT_EQ(read.GetExposureDistance(), 0.0);

    // The smallest record: a default photo, whose matrix and vector add 96 bytes.
    const KaPhoto empty;
    WriteItem([&](CZipWrapper& z) { empty.WriteV9(&z); });
    // The 96 bytes are the 9 elements of the rotation matrix and the 3 of the position, 12 doubles
    // of 8 bytes. kMinRecordSize leaves them out, so it has to change together with the fields
    // written.
    EXPECT_EQ(reader.ReadBytesLeft(), KaPhoto::kMinRecordSize + 96);
}

TEST_F(PhotoRecord, ListOfAThousandPhotosReadsBackEqual)
{
    KaPhotoList written;
    for (unsigned int id = 1; id <= 1000; ++id) {
        auto* photo = new KaPhoto;
        // The ids run from 3 to 3000 in steps of 3, so they differ from the positions in the list,
        // and the scales from 0.125 to 125 tell the photos apart as well.
        FillPhoto(*photo, id * 3);
        photo->SetScale(id / 8.0);
        written.Add(photo);
    }
    WriteItem([&](CZipWrapper& z) { EXPECT_TRUE(written.WriteV9(&z)); });
    KaPhotoList read;
    ASSERT_TRUE(read.ReadV9(&reader));
    ASSERT_EQ(read.Count(), 1000);
    const KaPhoto* w = written.First();
    // Both lists are walked in step. The count checked before guarantees that w does not run out
    // before r.
    for (const KaPhoto* r = read.First(); r; r = r->NextConst(), w = w->NextConst())
        ExpectSameRecord(*r, *w, "photo " + std::to_string(w->GetId()));
}

TEST_F(PhotoRecord, DamagedRecordIsRefusedAndThePhotosBeforeItKept)
{
    KaPhotoList three;
    for (unsigned int id : {1u, 2u, 3u}) {
        auto* photo = new KaPhoto;
        FillPhoto(*photo, id);
        three.Add(photo);
    }
    WriteItem([&](CZipWrapper& z) { three.WriteV9(&z); });
    const std::string whole = RestOfItem();

    // The third photo cut at every byte: the list keeps the photo it had and the first two read.
    KaPhoto lone;
    // Photo 9 has a record as long as photo 3's because both ids have one digit. The id is part of
    // the name, so an id such as 10 would make the record longer and misplace the first cut.
    FillPhoto(lone, 9);
    WriteItem([&](CZipWrapper& z) { lone.WriteV9(&z); });
    const std::size_t photoSize = RestOfItem().size();
    // The first cut falls exactly where the third photo begins, and the following ones go through
    // it in steps of 41 bytes.
    for (std::size_t cut = whole.size() - photoSize; cut < whole.size(); cut += 41) {
        WriteBytes(whole, cut);
        KaPhotoList list;
        // A photo already in the list shows that reading appends and that a failure does not clear
        // what was there.
        list.Add(new KaPhoto(50));
        EXPECT_FALSE(list.ReadV9(&reader)) << cut;
        // The three are photo 50 and the first two from the record. Get counts from 0, so index 2
        // is the second photo read.
        ASSERT_EQ(list.Count(), 3) << cut;
        EXPECT_EQ(list.Get(2)->GetId(), 2u);
    }

    // One photo cut at every byte is refused and stays as it was.
    WriteItem([&](CZipWrapper& z) { lone.WriteV9(&z); });
    const std::string one = RestOfItem();
    // Steps of 41 are taken while they stay within the record, then single bytes, so the last
    // bytes are tried one by one. For 100 bytes the cuts would be 0, 41, 82, 83 and so on up to
    // 99.
    for (std::size_t cut = 0; cut < one.size(); cut += cut + 41 < one.size() ? 41 : 1) {
        WriteBytes(one, cut);
        KaPhoto photo;
        FillPhoto(photo, 33);
        EXPECT_FALSE(photo.ReadV9(&reader)) << cut;
        KaPhoto before;
        FillPhoto(before, 33);
        // Neither photo was read from a record, so RM must be equal as it stands. The comparison
        // fails if a refused read has already overwritten part of the photo.
        ExpectSameRecord(photo, before, "cut to " + std::to_string(cut), false);
    }

    // Counts that the bytes cannot hold.
    for (std::int64_t count : {std::int64_t{-1}, std::int64_t{4}, std::int64_t{1} << 40}) {
        // A list is written as a 64-bit count followed by its photos. Here the count is made up
        // and one real photo follows, which is too little for 4 as well as for 2 to the power of
        // 40.
        WriteItem([&](CZipWrapper& z) {
            z.WriteValue(count);
            lone.WriteV9(&z);
        });
        KaPhotoList list;
        EXPECT_FALSE(list.ReadV9(&reader)) << count;
        // With a count of 4 the one complete photo may be read before the bytes end, so one entry
        // is allowed.
        EXPECT_LE(list.Count(), 1) << count;
    }
}

TEST_F(PhotoRecord, MatricesOfAnotherSizeAreRefused)
{
    KaPhoto lone;
    FillPhoto(lone, 9);
    WriteItem([&](CZipWrapper& z) { lone.WriteV9(&z); });
    std::string bytes = RestOfItem();
    // The rotation matrix follows the three reseau transforms; its size 3 x 3 becomes 2 x 4.
    const std::string size3x3("\x03\0\0\0\x03\0\0\0", 8);
    const std::size_t at = bytes.find(size3x3);
    ASSERT_NE(at, std::string::npos);
    // The replacement has the same length, so the bytes behind it stay in place. 2 x 4 is a
    // plausible size on its own and has to be refused because a rotation must be 3 x 3.
    bytes.replace(at, 8, std::string("\x02\0\0\0\x04\0\0\0", 8));
    WriteBytes(bytes);
    KaPhoto photo(5);
    EXPECT_FALSE(photo.ReadV9(&reader));
    // The refusal leaves the photo with the id it had.
    EXPECT_EQ(photo.GetId(), 5u);
}

TEST(KaPhotoText, ReadsTheKeywordsBracedOrNot)
{
    const std::string text = "KaPhoto {\n"
                             "  PHOTOID { 12 \"IMG_0012.JPG\" }\n"
                             "  COMMENT \"Nord\"\n"
                             "  TYPE 0 7\n"
                             "  USERDATA \"2;3\"\n"
                             "  CHECKACTIVE 1\n"
                             "  STATE 0\n"
                             "  SCALE 0.5\n"
                             "  ORIENTED 1\n"
                             "  DIGIREGION 0 0 4000 3000\n"
                             "  AORM { 3 3 0 -1 0 1 0 0 0 0 1 }\n"
                             "  AORV 3 10 20 5\n"
                             "  CAMERA { 4 24 0.02 -0.03 2e-5 -3e-8 8 \"Kaso\" }\n"
                             "  PRERESTRAFO { 1 -12 0.006 -9 0 }\n"
                             "  RESEAUSUBID 5\n"
                             "  SCREENPOS { 120 340 }\n"
                             "  SCREENSIZE 75\n"
                             "  REGOI { 1 10 20 1 2 2 30 40 3 4 }\n"
                             "  TPS_SETUP_ID \"TPS-17\"\n"
                             "  TILESIZE_X 800\n"
                             "  PANORAMA { 2 1 { 5 6 } }\n"
                             "  KASPPLANE { KASPID 3 \"Wand\" ACTIV 1 REGIONACTIV 0 }\n"
                             "  LASTKASPID 3\n"
                             "}\n"
                             "KaPhoto { PHOTOID 13 \"b.jpg\" DIGITAL 1 USERDATA \"4\" }\n"
                             "KaPhoto { PHOTOID 14 \"c.jpg\" USERDATA \";1\" DIGITALPAGE 6 }\n";
    PhotoText read;
    // The result is the number of problems noted. TILESIZE_X and PANORAMA are not looked at
    // further below, so this is where they count: they must be accepted, nested braces included,
    // without disturbing the keywords after them.
    EXPECT_EQ(read.Read(text), 0);
    ASSERT_EQ(read.photos.Count(), 3);
    const KaPhoto& a = *read.photos.First();
    EXPECT_EQ(a.GetId(), 12u);
    EXPECT_EQ(a.GetName(), L"IMG_0012.JPG");
    EXPECT_EQ(a.GetComment(), L"Nord");
    EXPECT_TRUE(a.IsAnalog());
    EXPECT_EQ(a.GetDigitizerId(), 7u);
    // The first field of USERDATA is a page counted from 0, while the photo counts from 1: \"2;3\"
    // gives page 3 and, further down, \"4\" gives page 5.
    EXPECT_EQ(a.GetDigPictPage(), 3);
    EXPECT_EQ(a.GetDigPictRot(), 0) << "a rotation of 3 is stored as 0";
    EXPECT_NE(a.GetFlag() & KaPhoto::kFlagCheckActive, 0);
    EXPECT_TRUE(a.IsActive());
    EXPECT_EQ(a.GetScale(), 0.5);
    EXPECT_TRUE(a.HasAOR());
    EXPECT_EQ(a.GetPixelRegion().Right(), 4000.0);
    EXPECT_EQ(a.GetRotAOR().GetElem(1, 2), -1.0);
    // The leading 3 in the text is the number of elements, and the vector counts from 1, so [2] is
    // the second value after it.
    EXPECT_EQ(a.GetPosAOR()[2], 20.0);
    EXPECT_EQ(a.GetCamera().GetId(), 4u);
    EXPECT_EQ(a.GetCamera().C, 24.0);
    EXPECT_EQ(a.GetReseauPreTrafo().GetType(), KaTrafo2DHelmert);
    // Coefficients count from 0, so index 1 is the second value after the leading number.
    EXPECT_EQ(a.GetReseauPreTrafo().GetCoefficient(1), 0.006);
    EXPECT_EQ(a.GetReseauData().GetId(), 5u);
    EXPECT_EQ(a.GetScreenPos().y, 340.0);
    EXPECT_EQ(a.GetScreenScale(), 75);
    // GetRegionOfInterest cannot be called on a constant photo. The cast is allowed because the
    // photo in the list is not constant itself. Ten numbers make two points of five values each,
    // and the last value is dy.
    ASSERT_EQ(const_cast<KaPhoto&>(a).GetRegionOfInterest().Count(), 2);
    EXPECT_EQ(const_cast<KaPhoto&>(a).GetRegionOfInterest().Last()->dy, 4.0);
    EXPECT_EQ(a.GetSetupId(), L"TPS-17");
    ASSERT_NE(a.FindKaspTrafo(3), nullptr);
    EXPECT_EQ(a.FindKaspTrafo(3)->GetName(), L"Wand");
    EXPECT_TRUE(a.FindKaspTrafo(3)->IsActive());
    EXPECT_EQ(a.GetLastKaspId(), 3);

    // USERDATA fields that are missing leave the defaults.
    const KaPhoto& b = *read.photos.Get(1);
    EXPECT_EQ(b.GetDigPictPage(), 5);
    EXPECT_EQ(b.GetDigPictRot(), 0);
    EXPECT_TRUE(b.IsDigital());
    const KaPhoto& c = *read.photos.Get(2);
    // DIGITALPAGE is taken as it stands, without the 1 that is added to the page in USERDATA. The
    // empty first field leaves the page alone, and the rotation after the semicolon is still read.
    EXPECT_EQ(c.GetDigPictPage(), 6);
    EXPECT_EQ(c.GetDigPictRot(), 1);
}

TEST(KaPhotoText, OlderReseauNamesTheReseauFile)
{
    const char* preReseau = "  PRERESEAU { 2 -12 0.006 -9 0 \"Rollei.res\" }\n";
    // The same older reseau entry is read once for an analog and once for a digital photo, because
    // the names are treated differently.
    const struct {
        const char* type;
        bool analog;
    } cases[] = {{"TYPE 0 20", true}, {"TYPE 1 20", false}};
    for (const auto& c : cases) {
        PhotoText read;
        EXPECT_EQ(read.Read(std::string("KaPhoto {\n PHOTOID 5 \"Bild 5\"\n COMMENT \"alt\"\n ") + c.type + "\n" +
                            preReseau + "}\n"),
                  0);
        ASSERT_EQ(read.photos.Count(), 1);
        const KaPhoto& photo = *read.photos.First();
        EXPECT_EQ(photo.GetReseauData().GetName(), L"Rollei.res") << c.type;
        // For an analog photo the name given with PHOTOID moves to the comment, replacing \"alt\",
        // and the name is left empty. A digital photo keeps both.
        EXPECT_EQ(photo.GetName(), c.analog ? L"" : L"Bild 5") << c.type;
        EXPECT_EQ(photo.GetComment(), c.analog ? L"Bild 5" : L"alt") << c.type;
        EXPECT_EQ(photo.GetReseauPreTrafo().GetType(), KaTrafo2DHelmert) << c.type;
    }
}

TEST(KaPhotoText, BrokenValueIsNotedAndWhatCameBeforeKept)
{
    PhotoText read;
    // The scale comes before the broken matrix and must survive it. The photo as a whole is still
    // added to the list, with the problem counted in the result.
    EXPECT_GE(read.Read("KaPhoto {\n PHOTOID 8 \"x\"\n SCALE 2\n AORM { 2 2 1 0 0 1 }\n}\n"), 1);
    ASSERT_EQ(read.photos.Count(), 1);
    const KaPhoto& photo = *read.photos.First();
    EXPECT_EQ(photo.GetId(), 8u);
    EXPECT_EQ(photo.GetScale(), 2.0);
    // The rotation stays the 3 x 3 identity of a new photo, so later calculations do not meet a
    // matrix of another size.
    EXPECT_EQ(photo.GetRotAOR().GetZeilen(), 3);
    EXPECT_TRUE(photo.GetRotAOR().IsIdent()) << "a 2 x 2 matrix is not taken";
}

} // namespace
