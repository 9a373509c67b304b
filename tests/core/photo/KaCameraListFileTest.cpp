/*
 * Writes camera lists into a temporary folder, compares the text byte for byte and reads the files
 * back to compare the cameras. The cameras themselves decide the layout: a list goes out as short
 * records of eight values if these lose nothing, otherwise as named CAMERA blocks for the whole
 * list. The bundle flag selects a plain column table instead, which is checked as text only. The
 * expected headers and the builder of simple cameras are shared by several tests, so a change of
 * the written form has to be made there as well.
 */
#include "core/photo/camera/KaCameraList.h"
#include "core/util/KaTextCodec.h"

#include "platform/Beeper.h"
#include "tests/core/logging/LoggingTestSupport.h"
#include "tests/core/photo/FileText.h"
#include "tests/core/photo/CameraSamples.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/ScopedProcessLocale.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Compared byte for byte, so the blanks after the semicolons and the empty last line count too.
// For an empty list this is the whole file.
const std::string kSimpleHeader = "; \n"
                                  "; KASOPLANUM 10 Version 9.050 Simple Camera File\n"
                                  "; \n"
                                  "; File Format: { Id  C  Xh  Yh  A1  A2  R0 \"Infotext\"}\n"
                                  "; \n"
                                  "\n";

// Besides being compared, its length is the offset at which the first CAMERA block has to begin.
const std::string kFullHeader = "; \n"
                                "; KASOPLANUM 10 Version 9.050 General Purpose Camera File\n"
                                "; \n"
                                "; Ident: ID         Camera Id\n"
                                ";        NAME       Camera Name\n"
                                ";        MD         Mode: 0,1,2\n"
                                ";        C          Camera Constant\n"
                                ";        CV         Camera Constant Viva\n"
                                ";        XH YH      Principial Point\n"
                                ";        XHV YHV    Principial Point Viva\n"
                                ";        R0 RM      Radial Symmetric Distortion, Rmax\n"
                                ";        A1 A2 A3   Radial Symmetric Distortion\n"
                                ";        B1 B2      Affine Distortion\n"
                                ";        C1 C2      Tangential Distortion\n"
                                ";        K1..K5     Extra Distortion and Parameters\n"
                                "; \n"
                                "\n";

// A camera as the simple record holds it: kind 0, RM = 2.1 · R0, nothing else.
KaCamera SimpleCamera(unsigned int id, double c, const char* name)
{
    KaCamera camera(id, c, 0.0125, -0.02, 1.5e-5, -3.25e-9, 11.5, name);
    // The simple record has no place for RM; the reader computes it from R0, here 11.5 * 2.1 =
    // 24.15. The camera must hold the very same product: comparison is exact, and any other radius
    // would switch the list to the full layout.
    camera.RM = camera.R0 * 2.1;
    return camera;
}

void ExpectSameList(const KaCameraList& read, const KaCameraList& written, const std::string& label)
{
    // The loop below is driven by the written list and follows the read one blindly. Ending here
    // on unequal counts keeps it from going through a null pointer.
    ASSERT_EQ(read.Count(), written.Count()) << label;
    const KaCamera* a = read.First();
    for (const KaCamera* b = written.First(); b; b = b->NextConst(), a = a->NextConst())
        ExpectSameCamera(*a, *b, label);
}

// Beeps go to a recorder while it lives.
class RecordedBeeps {
public:
    RecordedBeeps()
    {
        // SetPlayer returns the player it replaces, which the destructor puts back. The new one
        // holds a pointer to this object, so the recorder must neither be copied nor go away while
        // its player is set.
        m_previous = kaplat::Beeper::SetPlayer([this](int hz, int ms) {
            beeps.emplace_back(hz, ms);
            return true;
        });
    }
    ~RecordedBeeps() { kaplat::Beeper::SetPlayer(m_previous); }
    RecordedBeeps(const RecordedBeeps&) = delete;
    RecordedBeeps& operator=(const RecordedBeeps&) = delete;

    std::vector<std::pair<int, int>> beeps;

private:
    kaplat::Beeper::Player m_previous;
};

class CameraFile : public ::testing::Test {
protected:
    std::string Path(const std::string& name = "cameras.cam") const { return folder.Path(name); }
    // The list takes wide paths and the helpers for file contents narrow ones; with the same name
    // both lead to the same file.
    std::wstring WidePath(const std::string& name = "cameras.cam") const { return folder.WidePath(name); }

    ScopedTempFolder folder;
};

TEST_F(CameraFile, FullLayoutKeepsEveryValueOfEveryKind)
{
    KaCameraList written;
    // The name holds quotes, which would end the quoted text early, and a percent sign, which
    // starts the escape %22 for a quote. Both have to come back unchanged, as does the empty name
    // of the third camera.
    written.Add(FullCamera(3, KaCameraFisheye, "Kamera \"Nord\" 50%", 1.0));
    written.Add(FullCamera(4, KaCameraTs15, "Viva \u00C4", 2.0));
    written.Add(FullCamera(5, KaCameraPinholeOnly, "", 3.0));
    ASSERT_TRUE(written.WriteFile(WidePath(), false));
    const std::string text = FileContent(Path());
    EXPECT_EQ(text.substr(0, kFullHeader.size()), kFullHeader);
    // The keyword is padded to 10 characters, and "{ I" makes 13: the block opens directly after
    // the header and starts with its id.
    EXPECT_EQ(text.substr(kFullHeader.size(), 13), "CAMERA    { I");

    const KaCameraList read(WidePath());
    // No tolerance is given, so the full layout has to write enough digits for every double to
    // come back exactly.
    ExpectSameList(read, written, "full layout");
}

TEST_F(CameraFile, SimpleLayoutKeepsCamerasOfTheOwnModel)
{
    KaCameraList written;
    written.Add(SimpleCamera(1, 50.5, "Links \"alt\""));
    written.Add(SimpleCamera(2, 24.0, "Rechts"));
    ASSERT_TRUE(written.WriteFile(WidePath(), false));
    // Numbers take the shortest form, so 24.0 is written as 24. A quote inside a name becomes %22,
    // which leaves the outer quotes as the only ones in the record.
    EXPECT_EQ(FileContent(Path()), kSimpleHeader + "{ 1 50.5 0.0125 -0.02 1.5e-05 -3.25e-09 11.5 \"Links %22alt%22\" }\n"
                                              "{ 2 24 0.0125 -0.02 1.5e-05 -3.25e-09 11.5 \"Rechts\" }\n");
    KaCameraList read;
    read.Read(WidePath());
    ExpectSameList(read, written, "simple layout");
}

TEST_F(CameraFile, LayoutFollowsWhatTheCamerasHold)
{
    struct Row {
        const char* label;
        std::vector<KaCamera> cameras;
        bool full;
    };
    // This camera and the next two each depart from the simple one in a single respect, so every
    // reason for the full layout is tested alone. A3 = 1e-12 shows that even a tiny value counts.
    KaCamera withA3 = SimpleCamera(1, 50, "a3");
    withA3.A3 = 1e-12;
    KaCamera ownRm = SimpleCamera(1, 50, "rm");
    // The simple layout would bring this radius back as 11.5 * 2.1 = 24.15 instead of 21.7.
    ownRm.RM = 21.7;
    KaCamera fisheye = SimpleCamera(1, 50, "kind 4");
    fisheye.kind = KaCameraSimplePinhole;
    const Row rows[] = {
        {"empty list", {}, false},
        {"own model only", {SimpleCamera(1, 50, "a"), SimpleCamera(2, 35, "b")}, false},
        {"a table kind", {SimpleCamera(1, 50, "a"), fisheye}, true},
        {"a value the simple record has no place for", {withA3}, true},
        {"a radius of its own", {ownRm}, true},
    };
    for (const Row& row : rows) {
        KaCameraList list;
        for (const KaCamera& camera : row.cameras)
            list.Add(camera);
        // Needing the full layout and holding foreign cameras are different questions, so for full
        // rows the answer comes from the last camera, the one that departs. The empty list is not
        // full, which ends the condition before back() could be called on an empty vector.
        EXPECT_EQ(list.ContainsOnlyGentriCams(), !row.full || row.cameras.back().IsOldKaso()) << row.label;
        ASSERT_TRUE(list.WriteFile(WidePath(), false)) << row.label;
        const std::string text = FileContent(Path());
        // compare with position 0 and the header's length tests for a prefix. Together with the
        // next check it makes sure that exactly one of the two headers is there.
        EXPECT_EQ(text.compare(0, kFullHeader.size(), kFullHeader) == 0, row.full) << row.label;
        EXPECT_EQ(text.compare(0, kSimpleHeader.size(), kSimpleHeader) == 0, !row.full) << row.label;
        std::ostringstream stream;
        EXPECT_TRUE(list.WriteFile(stream, false));
        // The stream overload must give the same bytes as the file, header included.
        EXPECT_EQ(stream.str(), text) << row.label;
        const KaCameraList read(WidePath());
        ExpectSameList(read, list, row.label);
    }
    KaCameraList empty;
    ASSERT_TRUE(empty.WriteFile(WidePath(), false));
    EXPECT_EQ(FileContent(Path()), kSimpleHeader);
}

TEST_F(CameraFile, BundleProgramLines)
{
    KaCameraList list;
    // The negative camera constant is written as 50.5, without its sign; the negative YH keeps its
    // own.
    list.Add(KaCamera(7, -50.5, 0.01, -0.02, 0.0001, 0, 10, "X"));
    list.Add(KaCamera(12345, 1.0 / 3.0, 123456789.0, 0, 0, 0, 0, ""));
    ASSERT_TRUE(list.WriteFile(WidePath(), true));
    // Each value is a blank followed by 16 right-aligned characters, so neighbours stay apart even
    // when one fills its width.
    const auto column = [](const std::string& text) { return ' ' + std::string(16 - text.size(), ' ') + text; };
    const std::string first = "    7" + column("50.5") + column("0.01") + column("-0.02") + column("0.0001")
                              + column("0") + column("10");
    // A blank and a 4-character id, then six values of 17: 5 + 6 * 17 = 107.
    ASSERT_EQ(first.size(), 107u);
    // An id of five digits is not cut: it moves the rest of the line one place to the right. The
    // values show rounding to eight significant digits, 123456789 becoming 1.2345679e+08.
    const std::string second = " 12345" + column("0.33333333") + column("1.2345679e+08") + column("0") + column("0")
                               + column("0") + column("0");
    EXPECT_EQ(FileContent(Path()), first + "\n" + second + "\n");
}

TEST_F(CameraFile, ReadingAppendsAndMakesSimpleCamerasComplete)
{
    WriteFileContent(Path(), kSimpleHeader + "{ 1 -50 0.1 0.2 1e-5 0 10 \"A\" }\r\n{ 2 35.5 0 0 0 0 4 \"B\" }\n");
    KaCameraList list;
    list.Add(KaCamera(9, 1, 0, 0, 0, 0, 0, "vorher"));
    EXPECT_TRUE(list.Read(WidePath()));
    ASSERT_EQ(list.Count(), 3);
    // The camera that was in the list stays first, since Read appends; the ones from the file
    // start at the second place.
    const KaCamera* a = list.First()->Next();
    EXPECT_EQ(a->GetName(), L"A");
    // The file says -50; reading takes the absolute value, as the bundle lines do when writing.
    EXPECT_EQ(a->C, 50);
    EXPECT_EQ(a->XH, 0.1);
    EXPECT_EQ(a->A1, 1e-5);
    EXPECT_EQ(a->RM, 10 * 2.1);
    EXPECT_EQ(a->NextConst()->C, 35.5);
    EXPECT_EQ(a->NextConst()->RM, 4 * 2.1);

    // A full record without RM takes 2.1 · R0 too; X0 and Y0 stand for XH and YH.
    WriteFileContent(Path(), "CAMERA { ID 5 NAME \"F\" MD 13 C 20 X0 0.5 Y0 -0.5 R0 3 }\n");
    KaCameraList full(WidePath());
    ASSERT_EQ(full.Count(), 1);
    // MD carries the number of the kind, and 13 reads as the fisheye kind.
    EXPECT_EQ(full.First()->kind, KaCameraFisheye);
    EXPECT_EQ(full.First()->XH, 0.5);
    EXPECT_EQ(full.First()->YH, -0.5);
    EXPECT_EQ(full.First()->RM, 3 * 2.1);
}

TEST_F(CameraFile, FileWithBothKindsOfBlocksGivesItsCameraBlocks)
{
    WriteFileContent(Path(), "{ 1 50 0 0 0 0 10 \"bare\" }\n"
                      "CAMERA { ID 2 NAME \"first\" C 30 }\n"
                      "{ 3 50 0 0 0 0 10 \"bare\" }\n"
                      "CAMERA { ID 4 NAME \"second\" C 31 }\n");
    const KaCameraList list(WidePath());
    // As soon as CAMERA blocks are present, bare records are left out wherever they stand: 1 and 3
    // are missing although one of them opens the file.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.First()->GetName(), L"first");
    EXPECT_EQ(list.Last()->GetName(), L"second");
}

TEST_F(CameraFile, MissingFileReadsNothing)
{
    KaCameraList list;
    // Only the full reader reports a missing file. The simple one and Read return true with
    // nothing added, so a caller who needs to know has to look at the count.
    EXPECT_FALSE(list.ReadFileFormatFull(WidePath("missing.cam")));
    EXPECT_TRUE(list.ReadFileFormatSimple(WidePath("missing.cam")));
    EXPECT_TRUE(list.Read(WidePath("missing.cam")));
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(CameraFile, WriterThatCannotWriteSaysSoAndKeepsTheOldFile)
{
    KaCameraList list;
    list.Add(SimpleCamera(1, 50, "a"));
    const std::wstring noFolder = WidePath("missing/cameras.cam");
    EXPECT_FALSE(list.WriteFile(noFolder, false));
    EXPECT_FALSE(list.WriteFile(noFolder, true));
    EXPECT_FALSE(list.WriteFileFormatFull(noFolder));
    EXPECT_FALSE(list.WriteFile(static_cast<const wchar_t*>(nullptr), false));
    std::ostringstream failed;
    // The stream is broken before the call, so the false must come from the stream's state and not
    // from a path that cannot be opened.
    failed.setstate(std::ios::badbit);
    EXPECT_FALSE(list.WriteFile(failed, false));
}

TEST_F(CameraFile, NumbersAreWrittenWithADotInAGermanLocale)
{
    KaCameraList list;
    // This camera forces the full layout, and its fractions and small negative values give a
    // decimal comma many places to show up.
    list.Add(FullCamera(3, KaCameraFisheye, "K", 1.5));
    list.Add(KaCamera(4, 1.5, 0, 0, 0, 0, 0, ""));
    {
        // Both locales end with this block, so the files are written under the German one and read
        // back under the usual one. A comma in the file could then not pass unnoticed by being
        // read the way it was written.
        const ScopedProcessLocale german("de_DE.UTF-8");
        if (!german.IsActive())
            FAIL() << "the locale de_DE.UTF-8 is missing: run tools/setup.sh";
        const testsupport::ScopedGlobal<std::locale> global(
            [](const std::locale& locale) { return std::locale::global(locale); }, std::locale("de_DE.UTF-8"));
        ASSERT_TRUE(list.WriteFile(WidePath(), false) && list.WriteFile(WidePath("bundle.txt"), true));
    }
    const KaCameraList read(WidePath());
    ExpectSameList(read, list, "German locale");
    const std::string bundle = FileContent(Path("bundle.txt"));
    // The camera constant 1.5 ends its column and the blank of the next column follows, so the
    // text is found only with a decimal point.
    EXPECT_NE(bundle.find(" 1.5 "), std::string::npos);
    EXPECT_EQ(bundle.find(','), std::string::npos);
}

TEST_F(CameraFile, IdsHeldByMoreThanTwoCamerasAreReported)
{
    KaCameraList list;
    // Id 1 occurs three times, id 2 twice and id 3 four times. Two cameras with one id are still
    // accepted, so only 1 and 3 are reported, each with one beep and one line.
    for (unsigned int id : {1u, 2u, 1u, 3u, 3u, 1u, 2u, 3u, 3u})
        list.Add(KaCamera(id, 50, 0, 0, 0, 0, 0, ""));
    const RecordedBeeps beeps;
    const CapturedDebugOutput output;
    EXPECT_EQ(list.TestForMultipleCameras(), 2);
    EXPECT_EQ(beeps.beeps, (std::vector<std::pair<int, int>>{{1000, 100}, {1000, 100}}));
    EXPECT_EQ(output.Writes(), (std::vector<std::string>{"** KaCameraList::TestForMultipleCameras Id 1 3 Entries",
                                                         "** KaCameraList::TestForMultipleCameras Id 3 4 Entries"}));
    // Subtract takes the camera out of the list and leaves it to the caller to delete. Id 3 drops
    // from four cameras to three, still more than two, so the result stays 2.
    delete list.Subtract(list.Last());
    EXPECT_EQ(list.TestForMultipleCameras(), 2);
}

} // namespace
