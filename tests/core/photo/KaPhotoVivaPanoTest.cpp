// Panoramas of an imaging total station: tile geometry, finding the tile of a panorama pixel, the text
// record that reads back, the binary record, and what tile image names tell.

#include "core/geometry/KaMatrix.h"
#include "core/photo/image/KaPhotoDesc.h"
#include "core/photo/panorama/KaPhotoVivaPano.h"
#include "core/photo/panorama/KaVivaPanoInfo.h"
#include "core/photo/panorama/KaVivaPanoList.h"

#include "tests/core/logging/LoggingTestSupport.h"
#include "tests/core/photo/PhotoText.h"
#include "tests/support/RecordItemTest.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace viva_pano_test {
namespace {

using PanoText = PhotoRecordsText<KaVivaPanoList>;

// 3 x 2 tiles of 800 x 600 pixels with gaps of 10: the ids 11 to 16 row by row.
void MakeSamplePano(KaPhotoVivaPano& pano)
{
    // With the gap, columns start every 810 pixels and rows every 610, which is where the expected
    // positions in the tests come from.
    pano.SetTileSizeX(800);
    pano.SetTileSizeY(600);
    pano.SetFrame(10);
    KaIdTable2D ids(3, 2);
    // The grid is filled by its running index, so the first row holds 11 12 13 and the second 14
    // 15 16.
    for (int i = 0; i < 6; ++i)
        ids.GetGrid()[static_cast<std::size_t>(i)] = 11u + static_cast<unsigned int>(i);
    pano.SetPhotoIdTable(ids);
}

// A panorama whose every field of the records differs from a new one.
void FillPano(KaPhotoVivaPano& pano, unsigned int id)
{
    MakeSamplePano(pano);
    pano.SetId(id);
    // The backslashes here and the quotes, percent sign and umlaut in the comment are characters a
    // text record could easily spoil.
    pano.SetName(L"C:\\TS15\\Pano " + std::to_wstring(id) + L".jpg");
    // ExpectSameRecord doesn't compare the flag; the test of the binary record checks it
    // separately.
    pano.SetFlag(0x30);
    pano.SetComment(L"Nord \"Fassade\" 100% \u00E4");
    pano.SetScreenPos(KaPosition(12.5, -40));
    pano.SetScreenScale(80);
    pano.SetScreenFlags(0x11);
}

void ExpectSameRecord(const KaPhotoVivaPano& read, const KaPhotoVivaPano& written, const std::string& label)
{
    EXPECT_EQ(read.GetId(), written.GetId()) << label;
    EXPECT_EQ(read.GetName(), written.GetName()) << label;
    EXPECT_EQ(read.GetComment(), written.GetComment()) << label;
    EXPECT_TRUE(read.GetScreenPos() == written.GetScreenPos()) << label;
    EXPECT_EQ(read.GetScreenScale(), written.GetScreenScale()) << label;
    EXPECT_EQ(read.GetScreenFlags(), written.GetScreenFlags()) << label;
    EXPECT_EQ(read.GetTileSizeX(), written.GetTileSizeX()) << label;
    EXPECT_EQ(read.GetTileSizeY(), written.GetTileSizeY()) << label;
    EXPECT_EQ(read.GetFrame(), written.GetFrame()) << label;
    const KaIdTable2D::Grid& r = read.GetPhotoIdTable().GetGrid();
    const KaIdTable2D::Grid& w = written.GetPhotoIdTable().GetGrid();
    // The sizes must agree before the cells are compared, since the loop indexes both grids by the
    // size of the one read. A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(r.GetWidth(), w.GetWidth()) << label;
    ASSERT_EQ(r.GetHeight(), w.GetHeight()) << label;
    for (std::size_t i = 0; i < r.Size(); ++i)
        EXPECT_EQ(r[i], w[i]) << label << " id " << i;
}

} // namespace

TEST(KaPhotoVivaPano, TilesLieSideBySideWithTheirGaps)
{
    KaPhotoVivaPano pano(5);
    MakeSamplePano(pano);
    EXPECT_TRUE(pano.IsVivaPanorama());
    // Gaps lie only between tiles: 3 * 800 + 2 * 10 = 2420 across and 2 * 600 + 10 = 1210 down.
    EXPECT_EQ(KaPhotoVivaPano::CalcTotalPixel(3, 800, 10), 2420);
    // This call comes before the check of the pixel region, because that check reads what is
    // stored here.
    const KaRegion& region = pano.GetDigiRegion();
    EXPECT_EQ(region.Width(), 2420.0);
    EXPECT_EQ(region.Height(), 1210.0);
    EXPECT_EQ(pano.GetPixelRegion().Top(), 1210.0) << "the region is kept";

    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Tile 4 is in column 4 % 3 = 1 and row 4 / 3 = 1, so it spans 810 to 1610 and 610 to 1210.
    ASSERT_TRUE(pano.GetPixelRegion(4, x0, y0, x1, y1));
    EXPECT_EQ(x0, 810);
    EXPECT_EQ(x1, 1610);
    EXPECT_EQ(y0, 610);
    EXPECT_EQ(y1, 1210);

    // The offset of a tile, rows counted from the bottom, or from the top with flip.
    const struct {
        int tile;
        bool flip;
        double x, y;
    } offsets[] = {{4, false, 810, 0}, {4, true, 810, 1210}, {0, false, 0, 610}, {0, true, 0, 600}};
    for (const auto& c : offsets) {
        // Matrix elements count from 1, and the offset goes into the third column. The matrix
        // starts as identity so that the check of element (1, 1) can show that the rest is left
        // alone.
        KaMatrix m(3, 3);
        m.SetIdent();
        ASSERT_TRUE(pano.CalcOffset(c.tile, m, c.flip));
        EXPECT_EQ(m.GetElem(1, 3), c.x) << c.tile << c.flip;
        EXPECT_EQ(m.GetElem(2, 3), c.y) << c.tile << c.flip;
        EXPECT_EQ(m.GetElem(1, 1), 1.0);
    }
    // A matrix of two by two has no third column for the offset and is refused.
    KaMatrix small(2, 2);
    EXPECT_FALSE(pano.CalcOffset(0, small, false));

    // Without tiles nothing divides by zero.
    KaPhotoVivaPano empty;
    KaMatrix m(3, 3);
    EXPECT_FALSE(empty.GetPixelRegion(1, x0, y0, x1, y1));
    EXPECT_FALSE(empty.CalcOffset(1, m, false));
    EXPECT_FALSE(empty.FindPhotoAndPixelXY(100, 100));
    EXPECT_FALSE(empty.ContainsPhoto(0));
    EXPECT_EQ(empty.GetDigiRegion().Width(), 0.0);
}

TEST(KaPhotoVivaPano, PanoramaPixelTracesBackToItsTile)
{
    KaPhotoVivaPano pano;
    MakeSamplePano(pano);
    // Here y grows upwards from the bottom edge, so y = 100 hits the row with 14 to 16, and 1210 -
    // 610 = 600 is the far edge of the upper row. Local positions are counted from the tile's own
    // corner, as in 2420 - 1620 = 800. Both edges of a tile belong to it, while the pixels between
    // two tiles belong to none.
    const struct {
        double x, y;
        bool found;
        unsigned int id;
        double localX, localY;
    } cases[] = {
        {810, 100, true, 15, 0, 100},   // column 1, row 1
        {805, 100, false, 0, 0, 0},     // the gap between columns 0 and 1
        {0, 1210, true, 11, 0, 600},    // the bottom row counted from the bottom
        {2420, 0, true, 16, 800, 0},    // both far edges belong to the last tile
        {-5, 100, true, 14, -5, 100},   // below the first tile's size: tile 0 as it is
        {100, 605, false, 0, 0, 0},     // the gap between the rows
        {2500, 100, false, 0, 0, 0},    // beyond the last column
        {100, -700, false, 0, 0, 0},    // beyond the last row
    };
    for (const auto& c : cases) {
        KaPhotoVivaPano probe(pano);
        // Each case starts from a copy that has already found tile 15, since a failed search has
        // to leave the previous result in place. Without this first hit, an id wrongly reset to 0
        // would go unnoticed.
        ASSERT_TRUE(probe.FindPhotoAndPixelXY(1000, 100));
        ASSERT_EQ(probe.GetCurrentPhotoId(), 15u);
        EXPECT_EQ(probe.FindPhotoAndPixelXY(c.x, c.y), c.found) << c.x << ", " << c.y;
        if (!c.found) {
            EXPECT_EQ(probe.GetCurrentPhotoId(), 15u) << "the tile found before stays";
            continue;
        }
        EXPECT_EQ(probe.GetCurrentPhotoId(), c.id) << c.x << ", " << c.y;
        EXPECT_EQ(probe.GetLocalX(), c.localX) << c.x << ", " << c.y;
        EXPECT_EQ(probe.GetLocalY(), c.localY) << c.x << ", " << c.y;
    }
}

TEST(KaPhotoVivaPano, NeighboursLieWithinTheDistance)
{
    KaPhotoVivaPano pano;
    MakeSamplePano(pano);
    EXPECT_TRUE(pano.ContainsPhoto(16));
    EXPECT_FALSE(pano.ContainsPhoto(17));
    // The distance must be smaller than maxDist, not equal to it: 12 and 13 are one column apart,
    // which fails for 1 and passes for 2. Column and row steps are not added up, or the diagonal
    // pair 11 and 15 would fail for 2. An id outside the grid is never a neighbour.
    const struct {
        unsigned int a, b;
        int maxDist;
        bool side;
    } cases[] = {
        {12, 12, 1, true},  {12, 13, 1, false}, {12, 13, 2, true}, {12, 15, 2, true},
        {11, 15, 2, true},  {11, 13, 2, false}, {11, 16, 3, true}, {11, 99, 5, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pano.AreSideBySide(c.a, c.b, c.maxDist), c.side) << c.a << " " << c.b << " " << c.maxDist;
}

TEST(KaPhotoVivaPano, CopyKeepsTheGridAssignmentAlsoTheTileFound)
{
    KaPhotoVivaPano pano(8, L"/data/pano.jpg");
    EXPECT_TRUE(pano.HasAOR());
    EXPECT_TRUE(pano.IsDigital());
    EXPECT_EQ(pano.GetTileSizeX(), 0);
    MakeSamplePano(pano);
    ASSERT_TRUE(pano.FindPhotoAndPixelXY(810, 100));

    // The copy constructor takes the grid and tile sizes but starts without a found tile, whereas
    // the assignment below carries the found tile and its local position along. Code that needs
    // the search result must assign.
    const KaPhotoVivaPano copy(pano);
    EXPECT_EQ(copy.GetFrame(), 10);
    EXPECT_EQ(copy.GetTileSizeY(), 600);
    EXPECT_TRUE(copy.ContainsPhoto(13));
    EXPECT_TRUE(copy.HasAOR());
    EXPECT_EQ(copy.GetCurrentPhotoId(), 0u);
    EXPECT_EQ(copy.GetLocalY(), 0.0);

    KaPhotoVivaPano assigned;
    assigned = pano;
    EXPECT_EQ(assigned.GetFrame(), 10);
    EXPECT_EQ(assigned.GetCurrentPhotoId(), 15u);
    EXPECT_EQ(assigned.GetLocalY(), 100.0);
    // Init clears the sizes and the found tile but not the id grid, so an object used again keeps
    // its old ids until a new table is set.
    assigned.Init();
    EXPECT_EQ(assigned.GetFrame(), 0);
    EXPECT_EQ(assigned.GetCurrentPhotoId(), 0u);
    EXPECT_TRUE(assigned.ContainsPhoto(13)) << "Init keeps the grid";

    // A panorama goes by its file name, whatever its type.
    pano.SetPhototype(KaPhotoAnalog);
    pano.SetComment(L"Kommentar");
    EXPECT_EQ(KaPhoto::GuiString(&pano, false), L"8 - /data/pano.jpg");
    const KaPhotoDesc desc(&pano);
    EXPECT_TRUE(desc.isPanorama);
    EXPECT_FALSE(desc.isOrthoPhoto);
}

TEST(KaPhotoVivaPanoText, WrittenRecordReadsBack)
{
    KaPhotoVivaPano written;
    FillPano(written, 21);
    std::ostringstream text;
    // Write puts out only the body of the record; the keyword and the braces around it come from
    // the caller.
    text << "KaPhotoVivaPano {\n";
    written.Write(text);
    text << "}\n";
    // The id is padded to a fixed width and the backslashes of the path are written singly, not
    // escaped. The grid follows as width and height and then one line for each row.
    EXPECT_NE(text.str().find("PHOTOID         {   21 \"C:\\TS15\\Pano 21.jpg\"}\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("FRAME                10\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("PANORAMA    \n{\n3 2\n11 12 13\n14 15 16\n}\n"), std::string::npos) << text.str();

    PanoText read("KaPhotoVivaPano");
    // Read returns 0 when the text was read without errors.
    EXPECT_EQ(read.Read(text.str()), 0) << text.str();
    ASSERT_EQ(read.photos.Count(), 1);
    const KaPhotoVivaPano& pano = *read.photos.First();
    ExpectSameRecord(pano, written, "text");
    // These three states aren't part of the compared fields, so a panorama that was read in is
    // checked for them separately.
    EXPECT_TRUE(pano.IsDigital());
    EXPECT_TRUE(pano.IsActive());
    EXPECT_TRUE(pano.HasAOR());

    // A panorama without tiles reads back without them.
    KaPhotoVivaPano bare(3);
    std::ostringstream empty;
    empty << "KaPhotoVivaPano {\n";
    bare.Write(empty);
    empty << "}\n";
    PanoText readEmpty("KaPhotoVivaPano");
    EXPECT_EQ(readEmpty.Read(empty.str()), 0) << empty.str();
    ASSERT_EQ(readEmpty.photos.Count(), 1);
    ExpectSameRecord(*readEmpty.photos.First(), bare, "empty");
}

TEST(KaPhotoVivaPanoText, ReadsTheKeywordsBracedOrNot)
{
    PanoText read("KaPhotoVivaPano");
    // Braces around the values are optional, and several keywords may share a line. The grid in
    // PANORAMA { 2 1 8 9 } reads as width 2, height 1 and then the ids 8 and 9.
    EXPECT_EQ(read.Read("KaPhotoVivaPano {\n PHOTOID 4 \"a.jpg\"\n COMMENT \"x\"\n SCREENPOS 5 6\n SCREENSIZE { 7 }\n"
                        " TILESIZE_X 100 TILESIZE_Y 50 FRAME 2\n PANORAMA { 2 1 8 9 }\n}\n"),
              0);
    ASSERT_EQ(read.photos.Count(), 1);
    const KaPhotoVivaPano& pano = *read.photos.First();
    EXPECT_EQ(pano.GetId(), 4u);
    EXPECT_EQ(pano.GetScreenPos().y, 6.0);
    EXPECT_EQ(pano.GetScreenScale(), 7);
    EXPECT_EQ(pano.GetTileSizeY(), 50);
    // Finding 8 and 9 next to each other shows that both ids reached the grid.
    EXPECT_TRUE(pano.AreSideBySide(8, 9, 2));
}

using PanoRecord = RecordItemTest;

TEST_F(PanoRecord, PanoramasRoundTripAndDamagedOnesAreRefused)
{
    KaVivaPanoList written;
    for (unsigned int id : {21u, 22u, 23u}) {
        auto* pano = new KaPhotoVivaPano;
        FillPano(*pano, id);
        written.Add(pano);
    }
    // WriteItem stores what the callback writes as one item and leaves the reader at its start.
    WriteItem([&](CZipWrapper& z) { EXPECT_TRUE(written.WriteV9(&z)); });
    KaVivaPanoList read;
    ASSERT_TRUE(read.ReadV9(&reader));
    // The list must consume its item completely; bytes left over would mean that writer and reader
    // disagree about the layout.
    EXPECT_TRUE(reader.Eof());
    ASSERT_EQ(read.Count(), 3);
    const KaPhotoVivaPano* w = written.First();
    // Both lists are walked in step, which relies on the count checked above and on the order
    // being kept.
    for (const KaPhotoVivaPano* r = read.First(); r; r = r->NextConst(), w = w->NextConst()) {
        ExpectSameRecord(*r, *w, "record " + std::to_string(w->GetId()));
        EXPECT_EQ(r->GetFlag(), 0x30);
    }

    // A panorama with nothing filled in gives the shortest record, and its length must equal the
    // constant. A field added to the record has to be added to kMinRecordSize too.
    const KaPhotoVivaPano empty;
    WriteItem([&](CZipWrapper& z) { empty.WriteV9(&z); });
    EXPECT_EQ(reader.ReadBytesLeft(), KaPhotoVivaPano::kMinRecordSize);

    WriteItem([&](CZipWrapper& z) { written.First()->WriteV9(&z); });
    const std::string one = RestOfItem();
    // The record is cut at every seventh length, starting from nothing at all, and is always
    // shorter than the whole. Reading must fail each time.
    for (std::size_t cut = 0; cut < one.size(); cut += 7) {
        WriteBytes(one, cut);
        // The id 5 and frame 3 differ from the values in the record, so a field taken over before
        // the failure would show.
        KaPhotoVivaPano pano(5);
        pano.SetFrame(3);
        EXPECT_FALSE(pano.ReadV9(&reader)) << cut;
        EXPECT_EQ(pano.GetId(), 5u) << cut;
        EXPECT_EQ(pano.GetFrame(), 3) << cut;
    }
}

TEST(KaVivaPanoInfo, TileNamesTellIndicesAndValues)
{
    // The first number of the name becomes index 2 and the second index 1. A third number of six
    // digits has its pairs reversed, 12 34 56 to 56 34 12, while the four digits 1234 stay as they
    // are. Case and directory don't matter. A tile must also be narrow enough: the same name
    // counts as a tile at width 1000 and as a stitched image at 3000.
    const struct {
        const wchar_t* name;
        double width;
        bool pano, stitched;
        int index1, index2;
        double value1, value2;
    } cases[] = {
        {L"img_pano_0001_002_123456_45_x.jpg", 1000, true, false, 2, 1, 563412, 45},
        {L"D:\\TS15\\IMG_PANO_0001_000_1234_7_X.JPG", 1000, true, false, 0, 1, 1234, 7},
        {L"/data/img_pano_0001_002_123456_45.x.jpg", 1000, false, true, 0, 0, 0, 0},
        {L"img_pano_0001_002_123456_45_x.jpg", 3000, false, true, 0, 0, 0, 0},
        {L"img_pano_12_34.jpg", 1000, false, true, 0, 0, 12, 34},
        {L"img_pano_12.jpg", 1000, false, false, 0, 0, 0, 0},
        {L"image_0001_002_123456_45_x.jpg", 1000, false, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        KaPhoto photo(40, c.name);
        photo.SetPixelRegion(KaRegion(0, 0, c.width, 800));
        const KaVivaPanoInfo info(&photo);
        const std::string label(c.name, c.name + std::wcslen(c.name));
        EXPECT_EQ(info.IsPanoImage(), c.pano) << label;
        EXPECT_EQ(info.IsStitchedImage(), c.stitched) << label;
        // Only a tile takes over the id of its photo; otherwise it stays 0.
        EXPECT_EQ(info.GetPhotoId(), c.pano ? 40u : 0u) << label;
        EXPECT_EQ(info.GetIndex1(), c.index1) << label;
        EXPECT_EQ(info.GetIndex2(), c.index2) << label;
        EXPECT_EQ(info.GetValue1(), c.value1) << label;
        EXPECT_EQ(info.GetValue2(), c.value2) << label;
    }
    // An info without a photo is neither tile nor stitched image, yet it does count as a start.
    const KaVivaPanoInfo none(nullptr);
    EXPECT_FALSE(none.IsPanoImage() || none.IsStitchedImage());
    EXPECT_TRUE(none.IsPanoStart());

    // The third number decides the order and the fourth breaks ties. Both compare as numbers: 9
    // comes before 10, which text order would reverse, and 200 with 1 comes after 100 with 10.
    KaPhoto a(1, L"img_pano_1_0_000100_9_x.jpg");
    KaPhoto b(2, L"img_pano_1_0_000100_10_x.jpg");
    KaPhoto c(3, L"img_pano_1_0_000200_1_x.jpg");
    const KaVivaPanoInfo ia(&a), ib(&b), ic(&c);
    EXPECT_TRUE(ia < ib);
    EXPECT_TRUE(ib < ic);
    EXPECT_FALSE(ic < ia);

    // The capture must exist before the output is made.
    CapturedDebugOutput output;
    ib.dbgprintf("Tile");
    // A null label prints as empty text, but the space after it remains.
    none.dbgprintf(nullptr);
    ASSERT_EQ(output.Writes().size(), 2u);
    // The order is label, both values, index 1 and index 2 with three digits each, then the photo
    // id.
    EXPECT_EQ(output.Writes()[0], "Tile 100 10 000 001 Id 2 ");
    EXPECT_EQ(output.Writes()[1], " 0 0 000 000 Id 0 ");
}

} // namespace viva_pano_test
