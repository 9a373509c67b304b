/*
 * Tests how a project is written to and read from its three files: the .vpx project file, the .COO
 * point file and its .coo2 partner. The usual path is to save the sample in a temporary folder,
 * damage, rename or replace files by hand, load them into another project and compare it with the
 * sample. Load and Save give a result code, and GetProblems then tells what the latest call met,
 * so it has to be read before the next call. Later tests cover failed writes and the conflicts
 * that CheckSave and CheckSavePoints name before anything is replaced.
 */
#include "app/project/CVemoProject.h"
#include "app/project/KaVemoAppSettings.h"
#include "app/ui/text/KaVemoProblemText.h"
#include "core/util/KaCLocale.h"
#include "core/util/KaTextCodec.h"

#include "tests/app/project/ProjectSamples.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TempRegistry.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <ctime>
#include <map>
#include <set>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace projecttest;
using Kind = CVemoProjectProblem::Kind;

// Keeps the order and the repeats of the reported problems, so a comparison with an expected
// vector also checks how many there are and which came first.
std::vector<Kind> Kinds(const CVemoProject& project)
{
    std::vector<Kind> kinds;
    for (const CVemoProjectProblem& problem : project.GetProblems())
        kinds.push_back(problem.kind);
    return kinds;
}

// Each test gets its own instance, and with it an empty folder, fresh settings and an empty sample
// project.
class ProjectFiles : public testing::Test {
protected:
    std::string Path(const std::string& name) const { return folder.Path(name); }
    std::wstring WidePath(const std::string& name) const { return folder.WidePath(name); }

    // The sample project with n points, saved as "Bau.vpx".
    void SaveSample(int n)
    {
        FillSample(sample, n);
        // ASSERT_EQ returns from SaveSample alone when it fails; the calling test carries on after
        // it.
        ASSERT_EQ(sample.Save(WidePath("Bau.vpx").c_str(), true), CVemoProject::SaveOk);
    }

    // The order of these members matters: sample takes the address of settings, so settings must
    // be built before it and destroyed after it. The folder comes first and so outlives both.
    ScopedTempFolder folder;
    KaVemoAppSettings settings;
    CVemoProject sample{&settings};
};

TEST_F(ProjectFiles, AProjectAndItsSettingsReadBackFieldByField)
{
    kasotest::TempRegistry registry;
    settings.lastProject = WidePath("Bau.vpx");
    settings.pointId = 1001;
    settings.offsetZ = 0.25;
    ASSERT_EQ(settings.Save(), 0);

    FillSample(sample, 1000);
    EXPECT_EQ(sample.IsModified(), 1);
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    sample.SetProgress([&progress](std::size_t done, std::size_t total) { progress.emplace_back(done, total); });
    ASSERT_EQ(sample.Save(settings.lastProject.c_str(), true), CVemoProject::SaveOk);
    EXPECT_EQ(sample.IsModified(), 0);
    EXPECT_TRUE(sample.GetProblems().empty());
    ASSERT_FALSE(progress.empty());
    // The last report has to reach its total. 1000 points give 2000, two counts for each point, in
    // line with the two point files that are written.
    EXPECT_EQ(progress.back(), std::make_pair(std::size_t{2000}, std::size_t{2000}));
    // The exact set of names also shows that a save which succeeds leaves no temporary file or
    // copy behind.
    EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"Bau.COO", "Bau.coo2", "Bau.vpx"}));
    const std::string text = Content(Path("Bau.vpx"));
    // Everything before the first line end is the first record, here station S1, compared with its
    // column widths and number format.
    EXPECT_EQ(text.substr(0, text.find('\n')), "VEMOSTANDPUNKT {    1 \"S1\" 1000.5 2000.25 101.2 1.55}");
    EXPECT_NE(text.find("\nSIPPLANE {    1 \"Wand 2\""), std::string::npos) << text;
    EXPECT_NE(text.find("\nISLOCALSYSSET 1\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("ORIENTATION"), std::string::npos) << "no orientation: it belongs to the set-up\n" << text;

    KaVemoAppSettings reopened;
    reopened.Load();
    EXPECT_EQ(reopened.lastProject, settings.lastProject);
    EXPECT_EQ(reopened.pointId, 1001u);
    EXPECT_EQ(reopened.offsetZ, 0.25);
    CVemoProject loaded(&reopened);
    ASSERT_EQ(loaded.Load(reopened.lastProject.c_str(), true), CVemoProject::LoadOk);
    EXPECT_TRUE(loaded.GetProblems().empty());
    EXPECT_EQ(loaded.IsModified(), 0);
    // The project keeps the pointer it was given, so the settings must outlive it.
    EXPECT_EQ(loaded.GetSettings(), &reopened);
    ExpectSameProject(loaded, sample);
}

// Sets the C and C++ locales of the whole test to German for its life.
class GermanLocale {
public:
    // The C locale is set through m_c and the C++ locale in the body, since number formatting may
    // depend on either of them.
    GermanLocale() : m_c(LC_ALL, "de_DE.UTF-8")
    {
        try {
            // The std::locale constructor throws a runtime_error for a name the system does not
            // have. Then m_set stays false, the destructor leaves the global locale alone, and
            // IsSet lets the test skip itself.
            m_previous = std::locale::global(std::locale("de_DE.UTF-8"));
            m_set = true;
        } catch (const std::runtime_error&) {
        }
    }
    // This body runs before the members are destroyed, so the C++ locale goes back first and m_c,
    // the first member, is destroyed last.
    ~GermanLocale()
    {
        if (m_set)
            std::locale::global(m_previous);
    }
    // A copy would restore the previous locale a second time, possibly while the other object
    // still needs the German one.
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    // Tries the comma out instead of relying on the locale's name: with a German C locale strtod
    // reads 1.5, while with a decimal point it stops at the comma and returns 1.
    bool IsSet() const { return m_set && std::strtod("1,5", nullptr) == 1.5; }

private:
    KaCLocale m_c;
    std::locale m_previous;
    bool m_set = false;
};

TEST_F(ProjectFiles, AProjectWrittenUnderAGermanLocaleHasDecimalPoints)
{
    const GermanLocale german;
    if (!german.IsSet())
        GTEST_SKIP() << "the locale de_DE.UTF-8 is missing";
    SaveSample(20);
    const auto hasDecimalComma = [](const std::string& text) {
        // Starts at 1 and stops one short of the end so that both neighbours exist. Writing i + 1
        // < size rather than i < size - 1 keeps an empty text from wrapping around to a huge
        // bound.
        for (std::size_t i = 1; i + 1 < text.size(); ++i) {
            // A comma counts when digits stand on both sides: 1000,037 is found, a comma followed
            // by a blank is not. The casts are needed because isdigit is undefined for negative
            // char values, which bytes of UTF-8 text can be.
            if (text[i] == ',' && std::isdigit(static_cast<unsigned char>(text[i - 1]))
                && std::isdigit(static_cast<unsigned char>(text[i + 1])))
                return true;
        }
        return false;
    };
    for (const char* name : {"Bau.vpx", "Bau.COO"}) {
        const std::string text = Content(Path(name));
        EXPECT_FALSE(hasDecimalComma(text)) << name << ":\n" << text;
        // A file without any fractions would pass the comma check too, so a decimal point has to
        // be present as well.
        EXPECT_NE(text.find('.'), std::string::npos) << name;
    }
    // The blanks on both sides pin the whole field, so a thousands separator within the number
    // would fail here too.
    EXPECT_NE(Content(Path("Bau.COO")).find(" 1000.037 "), std::string::npos);
    EXPECT_NE(Content(Path("Bau.coo2")).find(" 0.0001 "), std::string::npos);

    // The German locale is still active, so reading must not depend on it either: a plain strtod
    // would stop at the point and make 1000 of 1000.037.
    CVemoProject loaded(&settings);
    ASSERT_EQ(loaded.Load(WidePath("Bau.vpx").c_str(), true), CVemoProject::LoadOk);
    ExpectSameProject(loaded, sample);
}

TEST_F(ProjectFiles, PointsWithIdZeroSurviveSavingAndLoading)
{
    KaPointList& points = *sample.GetPointList();
    for (int i = 1; i <= 3; ++i)
        points.Add(MeasuredPoint(0, i));
    // A point with an id of its own between the zeros checks that the pairing holds before and
    // after it.
    points.Add(MeasuredPoint(8, 4));
    points.Add(MeasuredPoint(0, 5));
    ASSERT_EQ(sample.Save(WidePath("Null.vpx").c_str(), true), CVemoProject::SaveOk);

    CVemoProject loaded(&settings);
    ASSERT_EQ(loaded.Load(WidePath("Null.vpx").c_str(), true), CVemoProject::LoadOk);
    EXPECT_TRUE(loaded.GetProblems().empty());
    ExpectSameProject(loaded, sample);
}

TEST_F(ProjectFiles, AnOlderProjectWithoutStationRecordsLoads)
{
    // Made on Windows: line ends CRLF, the point files' names in other letter case, no station record.
    Store(Path("Alt.vpx"), "SIPPLANE {    3 \"Decke\"                     0                     0                     1"
                           "                  -2.8}\r\nISLOCALSYSSET 1\r\n");
    // The last line has no line end and must still be read; its 4 is the z value checked at the
    // end of the test.
    Store(Path("ALT.COO"), "        12  123                 100.5                 200.25                   3\r\n"
                           "        13    3                 101.5                 201.25                   4");
    // The partner file has an entry for point 12 and none for point 13, which is no problem to
    // report. The 4 in this line comes back from GetFlag, while the 7 from GetControlFlags belongs
    // to the 123 in the .COO line.
    Store(Path("alt.COO2"), "        12 \"Ecke\"     0     0     0     4     0\r\n");
    CVemoProject loaded(&settings);
    ASSERT_EQ(loaded.Load(WidePath("Alt.vpx").c_str(), true), CVemoProject::LoadOk);
    EXPECT_TRUE(loaded.GetProblems().empty());
    EXPECT_EQ(loaded.GetStationList()->Count(), 0);
    ASSERT_EQ(loaded.GetPlaneList()->Count(), 1);
    EXPECT_EQ(loaded.GetPlaneList()->First()->GetName(), L"Decke");
    // Compared exactly, so the text has to be converted to the nearest double.
    EXPECT_EQ(loaded.GetPlaneList()->First()->D(), -2.8);
    EXPECT_EQ(loaded.IsLocalSystemSet(), 1);
    ASSERT_EQ(loaded.GetPointList()->Count(), 2);
    EXPECT_EQ(loaded.GetPointList()->First()->GetName(), L"Ecke");
    EXPECT_EQ(loaded.GetPointList()->First()->GetControlFlags(), 7);
    EXPECT_EQ(loaded.GetPointList()->First()->GetFlag(), 4);
    EXPECT_EQ(loaded.GetPointList()->Last()->z, 4.0);
}

TEST_F(ProjectFiles, APointFileCutShortLoadsWhatItHoldsAndSavingKeepsTheOldFiles)
{
    SaveSample(50);
    const std::string coo = Content(Path("Bau.COO"));
    const std::string coo2 = Content(Path("Bau.coo2"));
    // The file ends in the X column of the 30th point.
    std::size_t cut = 0;
    for (int line = 1; line < 30; ++line)
        cut = coo.find('\n', cut) + 1;
    const std::string truncated = coo.substr(0, cut + 30);
    Store(Path("Bau.COO"), truncated);

    CVemoProject loaded(&settings);
    ASSERT_EQ(loaded.Load(WidePath("Bau.vpx").c_str(), true), CVemoProject::LoadOk);
    // The point file's last line is gone with the cut: it lacks the stamp the other files carry.
    EXPECT_EQ(Kinds(loaded), (std::vector<Kind>{Kind::PointLine, Kind::WithoutCoordinates, Kind::OtherSave}));
    // Lines are counted from 1, so the broken line is number 30.
    EXPECT_EQ(loaded.GetProblems()[0].line, 30u);
    EXPECT_EQ(loaded.GetProblems()[0].file, WidePath("Bau.COO"));
    EXPECT_EQ(loaded.GetProblems()[0].pointLine.reason, KaPointLineProblem::Incomplete);
    // The partner file still has 50 entries while 29 points were read, which leaves 50 - 29 = 21
    // entries without coordinates.
    EXPECT_EQ(loaded.GetProblems()[1].count, 21u);
    EXPECT_EQ(KaVemoProblemText(loaded.GetProblems()[1]),
              L"\"" + WidePath("Bau.coo2") + L"\": 21 Einträge ohne Koordinaten wurden nicht übernommen.");
    EXPECT_EQ(loaded.GetProblems()[2].file, WidePath("Bau.COO"));
    EXPECT_EQ(loaded.GetPointList()->Count(), 29);
    // Get counts from 0, so index 28 is the 29th point, the last whole one in the cut file.
    EXPECT_EQ(loaded.GetPointList()->Last()->GetName(), sample.GetPointList()->Get(28)->GetName());
    EXPECT_EQ(loaded.GetStationList()->Count(), 2);

    loaded.GetPointList()->Add(MeasuredPoint(99, 99));
    ASSERT_EQ(loaded.Save(WidePath("Bau.vpx").c_str(), true), CVemoProject::SaveOk);
    // The two copies are those of the point files. The project file was read completely, so
    // replacing it loses nothing.
    EXPECT_EQ(Kinds(loaded), (std::vector<Kind>{Kind::KeptCopy, Kind::KeptCopy}));
    EXPECT_EQ(Content(Path("Bau.COO.bak")), truncated);
    EXPECT_EQ(Content(Path("Bau.coo2.bak")), coo2) << "the names of the points cut off are still there";

    CVemoProject again(&settings);
    ASSERT_EQ(again.Load(WidePath("Bau.vpx").c_str(), true), CVemoProject::LoadOk);
    EXPECT_TRUE(again.GetProblems().empty());
    // The 29 points that were read and the one added make 30; the 21 lost ones survive in the
    // copies alone.
    EXPECT_EQ(again.GetPointList()->Count(), 30);
    ASSERT_EQ(again.Save(WidePath("Bau.vpx").c_str(), true), CVemoProject::SaveOk);
    EXPECT_TRUE(again.GetProblems().empty()) << "a complete project keeps no more copies";
    // The copy still has the text from the first save, so the second one did not overwrite it.
    EXPECT_EQ(Content(Path("Bau.COO.bak")), truncated);
}

TEST_F(ProjectFiles, UnknownRecordsAreReportedAndSavedAgain)
{
    SaveSample(5);
    std::string text = Content(Path("Bau.vpx"));
    const std::string unknown = "ZUKUNFT { 7 \"neu, %22x%22\" 2.5 { 3 -4 } }\nNEUERWERT 12\n";
    text.insert(text.find('\n') + 1, unknown + "; eine Bemerkung\nLEER\n");
    Store(Path("Bau.vpx"), text);

    CVemoProject loaded(&settings);
    ASSERT_EQ(loaded.Load(WidePath("Bau.vpx").c_str(), true), CVemoProject::LoadOk);
    ASSERT_EQ(Kinds(loaded), (std::vector<Kind>{Kind::UnknownRecord, Kind::UnknownRecord, Kind::UnknownRecord}));
    EXPECT_EQ(loaded.GetProblems()[0].detail, L"ZUKUNFT");
    EXPECT_EQ(loaded.GetProblems()[0].line, 2u);
    EXPECT_EQ(loaded.GetProblems()[2].detail, L"LEER");
    EXPECT_EQ(KaVemoProblemText(loaded.GetProblems()[2]),
              L"\"" + WidePath("Bau.vpx") + L"\", Zeile 5: Der unbekannte Eintrag \"LEER\" bleibt unverändert erhalten.");
    ExpectSameProject(loaded, sample);

    ASSERT_EQ(loaded.Save(WidePath("Bau.vpx").c_str(), true), CVemoProject::SaveOk);
    EXPECT_TRUE(loaded.GetProblems().empty());
    const std::string saved = Content(Path("Bau.vpx"));
    // The unknown records come back character for character, with nested braces and the %22
    // sequences undecoded, and in their old order. LEER follows NEUERWERT directly because the
    // remark is not saved.
    EXPECT_NE(saved.find("\nZUKUNFT { 7 \"neu, %22x%22\" 2.5 { 3 -4 } }\nNEUERWERT 12\nLEER\n"), std::string::npos)
        << saved;

    CVemoProject again(&settings);
    ASSERT_EQ(again.Load(WidePath("Bau.vpx").c_str(), true), CVemoProject::LoadOk);
    // The records are as unknown as before, so every load reports them again.
    EXPECT_EQ(again.GetProblems().size(), 3u);
    ExpectSameProject(again, sample);
    // No .bak file appears: an unknown record is carried over in full, so the old file holds
    // nothing that would be lost.
    EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"Bau.COO", "Bau.coo2", "Bau.vpx"}));
}

TEST_F(ProjectFiles, APointFileThatCannotBeReadToItsEndIsReported)
{
    SaveSample(5);
    // The name has to be free, since create_symlink fails on an existing one.
    std::filesystem::remove(Path("Bau.coo2"));
    // Reading this fails at once, as a damaged disk does.
    std::filesystem::create_symlink("/proc/self/mem", Path("Bau.coo2"));
    CVemoProject loaded(&settings);
    ASSERT_EQ(loaded.Load(WidePath("Bau.vpx").c_str(), true), CVemoProject::LoadOk);
    // The name exists, so this is told apart from a missing file, and the load still succeeds with
    // the points of the .COO file.
    EXPECT_EQ(Kinds(loaded), std::vector<Kind>{Kind::PointFileUnreadable});
    EXPECT_EQ(KaVemoProblemText(loaded.GetProblems()[0]),
              L"Die Punktdatei \"" + WidePath("Bau.coo2") + L"\" konnte nicht bis zum Ende gelesen werden.");
    EXPECT_EQ(loaded.GetPointList()->Count(), 5);
}

TEST_F(ProjectFiles, AMissingPartnerFileGivesPointsWithoutNames)
{
    SaveSample(5);
    std::filesystem::remove(Path("Bau.coo2"));
    CVemoProject loaded(&settings);
    ASSERT_EQ(loaded.Load(WidePath("Bau.vpx").c_str(), true), CVemoProject::LoadOk);
    EXPECT_EQ(Kinds(loaded), std::vector<Kind>{Kind::MissingFile});
    EXPECT_EQ(KaVemoProblemText(loaded.GetProblems()[0]), L"Die Punktdatei \"" + WidePath("Bau.coo2") + L"\" fehlt.");
    ASSERT_EQ(loaded.GetPointList()->Count(), 5);
    const KaPoint* point = loaded.GetPointList()->Last();
    // Names come from the partner file and are empty without it; coordinates and control flags
    // come from the .COO file and are complete.
    EXPECT_EQ(point->GetName(), L"");
    EXPECT_EQ(point->x, sample.GetPointList()->Last()->x);
    EXPECT_EQ(point->GetControlFlags(), sample.GetPointList()->Last()->GetControlFlags());

    ASSERT_EQ(loaded.Save(WidePath("Bau.vpx").c_str(), true), CVemoProject::SaveOk);
    CVemoProject again(&settings);
    ASSERT_EQ(again.Load(WidePath("Bau.vpx").c_str(), true), CVemoProject::LoadOk);
    EXPECT_TRUE(again.GetProblems().empty());
    // Compared with the loaded project and not with the sample, because the names are gone for
    // good. The save has written a new partner file, so this load has nothing to report.
    ExpectSamePoints(*again.GetPointList(), *loaded.GetPointList());
}

TEST_F(ProjectFiles, PointFilesInAnotherLetterCaseAreFoundAndWrittenAgain)
{
    SaveSample(5);
    std::filesystem::rename(Path("Bau.COO"), Path("bau.coo"));
    std::filesystem::rename(Path("Bau.coo2"), Path("BAU.COO2"));
    CVemoProject loaded(&settings);
    ASSERT_EQ(loaded.Load(WidePath("Bau.vpx").c_str(), true), CVemoProject::LoadOk);
    EXPECT_TRUE(loaded.GetProblems().empty());
    ExpectSameProject(loaded, sample);

    loaded.GetPointList()->Add(MeasuredPoint(6, 6));
    EXPECT_TRUE(loaded.CheckSave(WidePath("Bau.vpx").c_str(), true).empty()) << "the files it read are its own";
    ASSERT_EQ(loaded.Save(WidePath("Bau.vpx").c_str(), true), CVemoProject::SaveOk);
    // The save reuses the spelling of the files it read. Writing Bau.COO and Bau.coo2 here would
    // leave two sets of point files that differ in letter case alone.
    EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"BAU.COO2", "Bau.vpx", "bau.coo"}));
    CVemoProject again(&settings);
    ASSERT_EQ(again.Load(WidePath("Bau.vpx").c_str(), true), CVemoProject::LoadOk);
    EXPECT_EQ(again.GetPointList()->Count(), 6);
    // The name comes from the partner file, so this shows that BAU.COO2 was rewritten along with
    // bau.coo.
    EXPECT_EQ(again.GetPointList()->Last()->GetName(), MeasuredPoint(6, 6).GetName());
}

TEST_F(ProjectFiles, ADamagedRecordIsLeftOutAndSavingKeepsTheOldProjectFile)
{
    SaveSample(5);
    std::string text = Content(Path("Bau.vpx"));
    // The record type is known, but two numbers follow the name where the saved stations have
    // four. That makes it a read error and not an unknown record that could be carried over.
    text.insert(text.find('\n') + 1, "VEMOSTANDPUNKT { 3 \"kaputt\" 1 2 }\n");
    Store(Path("Bau.vpx"), text);

    CVemoProject loaded(&settings);
    ASSERT_EQ(loaded.Load(WidePath("Bau.vpx").c_str(), true), CVemoProject::LoadOk);
    EXPECT_EQ(Kinds(loaded), std::vector<Kind>{Kind::ReadError});
    EXPECT_EQ(loaded.GetProblems()[0].line, 2u);
    ExpectSameProject(loaded, sample);

    ASSERT_EQ(loaded.Save(WidePath("Bau.vpx").c_str(), true), CVemoProject::SaveOk);
    // Just the project file gets a copy, as both point files were read in full.
    EXPECT_EQ(Kinds(loaded), std::vector<Kind>{Kind::KeptCopy});
    EXPECT_EQ(loaded.GetProblems()[0].detail, WidePath("Bau.vpx.bak"));
    EXPECT_EQ(Content(Path("Bau.vpx.bak")), text);
}

TEST_F(ProjectFiles, AProjectThatCannotBeLoadedLeavesTheCurrentOne)
{
    SaveSample(10);
    const char png[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\x01\x02{\"x";
    // The length is passed because the bytes contain zeros, at the first of which a plain
    // conversion would stop; the 1 taken off is the terminating zero of the literal.
    Store(Path("Bild.vpx"), std::string(png, sizeof png - 1) + std::string(300, '\xff'));
    Store(Path("Leer.vpx"), "");
    Store(Path("Blank.vpx"), "\r\n  \n\t\n");
    std::filesystem::create_directory(Path("Ordner.vpx"));

    CVemoProject current(&settings);
    ASSERT_EQ(current.Load(WidePath("Bau.vpx").c_str(), true), CVemoProject::LoadOk);
    // The unsaved point sets the modified flag, and the sample gets the same point so that it can
    // serve as the expected state. A failed load must change neither the contents nor the flag.
    current.GetPointList()->Add(MeasuredPoint(11, 11));
    sample.GetPointList()->Add(MeasuredPoint(11, 11));
    const struct {
        const char* file;
        int result;
        Kind kind;
    } cases[] = {
        {"Fehlt.vpx", CVemoProject::LoadCannotOpen, Kind::CannotOpen},
        {"Ordner.vpx", CVemoProject::LoadCannotOpen, Kind::CannotOpen},
        {"Bild.vpx", CVemoProject::LoadNotAProject, Kind::NotAProject},
        {"Leer.vpx", CVemoProject::LoadEmptyFile, Kind::EmptyFile},
        {"Blank.vpx", CVemoProject::LoadEmptyFile, Kind::EmptyFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(current.Load(WidePath(c.file).c_str(), true), c.result);
        ASSERT_FALSE(current.GetProblems().empty());
        // Looks at the last problem, so others may be reported before it. The check above keeps
        // back() from being called on an empty list.
        EXPECT_EQ(current.GetProblems().back().kind, c.kind);
        EXPECT_EQ(current.IsModified(), 1);
        ExpectSameProject(current, sample);
    }
    // A null file name is accepted and gives the same result as a file that cannot be opened.
    EXPECT_EQ(current.Load(nullptr, true), CVemoProject::LoadCannotOpen);
    ExpectSameProject(current, sample);
}

TEST_F(ProjectFiles, AFailedWriteIsReportedAndLeavesThePreviousFiles)
{
    SaveSample(20);
    const std::set<std::string> before = Entries(folder.Path());
    const std::string files[] = {"Bau.vpx", "Bau.COO", "Bau.coo2"};
    std::vector<std::string> contents;
    for (const std::string& file : files)
        contents.push_back(Content(Path(file)));

    for (int i = 21; i <= 400; ++i)
        sample.GetPointList()->Add(MeasuredPoint(static_cast<unsigned int>(i), i));
    ASSERT_EQ(sample.IsModified(), 1);
    {
        // The block ends the limit before the later saves, which need to write files larger than
        // this.
        const ScopedFileSizeLimit limit(8192);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_EQ(sample.Save(WidePath("Bau.vpx").c_str(), true), CVemoProject::SaveFailed);
    }
    // Both point files grow too large; the project file alone would have fitted.
    EXPECT_EQ(Kinds(sample), (std::vector<Kind>{Kind::CannotWrite, Kind::CannotWrite}));
    EXPECT_EQ(sample.GetProblems()[0].file, WidePath("Bau.COO"));
    EXPECT_EQ(KaVemoProblemText(sample.GetProblems()[1]), L"\"" + WidePath("Bau.coo2")
                                                  + L"\" konnte nicht geschrieben werden (Schreiben: Datei zu groß); "
                                                    L"die bisherigen Dateien bleiben erhalten.");
    EXPECT_EQ(sample.IsModified(), 1) << "closing must still ask";
    EXPECT_EQ(Entries(folder.Path()), before) << "nothing is left behind";
    for (std::size_t i = 0; i < std::size(files); ++i)
        EXPECT_EQ(Content(Path(files[i])), contents[i]) << files[i];

    // The last file cannot replace its target: the others have replaced theirs already, nothing is lost,
    // and the user hears that the files now stem from different saves.
    std::filesystem::create_directory(Path("Neu.vpx"));
    EXPECT_EQ(sample.Save(WidePath("Neu.vpx").c_str(), true), CVemoProject::SaveFailed);
    // One CannotWrite stands for the project file, followed by one SetPartlyReplaced for each of
    // the two point files already in place.
    EXPECT_EQ(Kinds(sample), (std::vector<Kind>{Kind::CannotWrite, Kind::SetPartlyReplaced, Kind::SetPartlyReplaced}));
    EXPECT_EQ(KaVemoProblemText(sample.GetProblems()[1]), L"\"" + WidePath("Neu.COO")
                                                  + L"\" wurde schon ersetzt; die Dateien des Projekts stammen nun aus "
                                                    L"verschiedenen Speicherungen.");
    EXPECT_TRUE(std::filesystem::is_directory(Path("Neu.vpx")));

    // A point file that cannot replace its target stops the save before the project file changes.
    std::filesystem::create_directory(Path("Alt.COO"));
    // A project file with known contents stands at the target, so the check below can tell that it
    // was left alone.
    Store(Path("Alt.vpx"), "ISLOCALSYSSET 0\n");
    EXPECT_EQ(sample.Save(WidePath("Alt.vpx").c_str(), true), CVemoProject::SaveFailed);
    EXPECT_EQ(Content(Path("Alt.vpx")), "ISLOCALSYSSET 0\n");
    EXPECT_EQ(sample.SavePoints(WidePath("Alt.COO").c_str()), CVemoProject::SaveFailed);

    // The earlier failures must have no lasting effect: a save that succeeds still works and is
    // what finally clears the modified flag.
    EXPECT_EQ(sample.Save(WidePath("Bau.vpx").c_str(), true), CVemoProject::SaveOk);
    EXPECT_EQ(sample.IsModified(), 0);
}

TEST_F(ProjectFiles, PointsExportedToAnotherFileLeaveTheProjectChanged)
{
    FillSample(sample, 7);
    ASSERT_EQ(sample.SavePoints(WidePath("Export.coo").c_str()), CVemoProject::SaveOk);
    // The export writes the points alone, so stations, planes and the local system are still
    // unsaved.
    EXPECT_EQ(sample.IsModified(), 1);
    EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"Export.coo", "Export.coo2"}));

    CVemoProject imported(&settings);
    // LoadPointFiles returns 1 for success.
    EXPECT_EQ(imported.LoadPointFiles(WidePath("Export.coo").c_str(), true), 1);
    EXPECT_TRUE(imported.GetProblems().empty());
    ExpectSamePoints(*imported.GetPointList(), *sample.GetPointList());
    EXPECT_EQ(imported.LoadPointFiles(WidePath("Export.coo").c_str(), false), 1);
    // The same 7 points read a second time give 14; points already present are neither replaced
    // nor skipped.
    EXPECT_EQ(imported.GetPointList()->Count(), 14) << "without clearing the points are added";
}

using Conflict = CVemoProject::SaveConflict;

// Each conflict as "<kind> <file name>".
std::set<std::string> Named(const std::vector<Conflict>& conflicts)
{
    std::set<std::string> named;
    for (const Conflict& conflict : conflicts)
        named.insert((conflict.kind == Conflict::OtherFile ? "other " : "changed ")
                     + std::filesystem::path(wstring2string(conflict.file)).filename().string());
    return named;
}

// A save writes each name as it is spelt: in a new project, the points saved as "Bau.coo" or the project saved
// as "bau" touch none of project Bau's "Bau.COO", and a save names beforehand each existing file it would
// replace that the project neither read nor wrote.
TEST_F(ProjectFiles, ASaveWritesNamesAsSpeltAndNamesTheOtherFilesItWouldReplace)
{
    SaveSample(5);
    const std::map<std::string, std::string> bau = {{"Bau.vpx", Content(Path("Bau.vpx"))},
                                                    {"Bau.COO", Content(Path("Bau.COO"))},
                                                    {"Bau.coo2", Content(Path("Bau.coo2"))}};
    const auto bauUntouched = [&](const char* step) {
        for (const auto& [name, text] : bau)
            EXPECT_EQ(Content(Path(name)), text) << name << " " << step;
    };
    CVemoProject fresh(&settings);
    fresh.GetPointList()->Add(MeasuredPoint(1, 1));
    fresh.GetPointList()->Add(MeasuredPoint(2, 2));

    // Bau.coo does not exist, since Bau.COO is another file, but its partner would be Bau.coo2,
    // which does. Hence one conflict.
    EXPECT_EQ(Named(fresh.CheckSavePoints(WidePath("Bau.coo").c_str())), std::set<std::string>{"other Bau.coo2"});
    EXPECT_EQ(Named(fresh.CheckSave(WidePath("Bau.vpx").c_str(), true)),
              (std::set<std::string>{"other Bau.vpx", "other Bau.COO", "other Bau.coo2"}));
    // With false the point files are not part of the save, so they are not named either.
    EXPECT_EQ(Named(fresh.CheckSave(WidePath("Bau.vpx").c_str(), false)), std::set<std::string>{"other Bau.vpx"});
    EXPECT_TRUE(fresh.CheckSave(WidePath("bau.vpx").c_str(), true).empty());

    ASSERT_EQ(fresh.Save(WidePath("bau.vpx").c_str(), true), CVemoProject::SaveOk);
    bauUntouched("after the project was saved as bau");
    EXPECT_EQ(Entries(folder.Path()),
              (std::set<std::string>{"Bau.vpx", "Bau.COO", "Bau.coo2", "bau.vpx", "bau.COO", "bau.coo2"}));
    ASSERT_EQ(fresh.SavePoints(WidePath("Bau.coo").c_str()), CVemoProject::SaveOk);
    // Only this file is compared now, because saving the points as Bau.coo has just replaced
    // Bau.coo2.
    EXPECT_EQ(Content(Path("Bau.COO")), bau.at("Bau.COO")) << "another file than Bau.coo";
    EXPECT_TRUE(fresh.CheckSavePoints(WidePath("Bau.coo").c_str()).empty()) << "written by this project";
    CVemoProject reread(&settings);
    ASSERT_EQ(reread.Load(WidePath("bau.vpx").c_str(), true), CVemoProject::LoadOk);
    // Several names in the folder now differ in letter case alone. The 2 points, and not the 5 of
    // project Bau, show that the exact spelling is preferred.
    EXPECT_EQ(reread.GetPointList()->Count(), 2);
    EXPECT_TRUE(reread.GetProblems().empty()) << wstring2string(KaVemoProblemLines(reread.GetProblems()));
}

// Two programs share a project: once the second has saved it, the first's save names each file that changed
// since it loaded it, with who changed it and when; after its own save, or for a file removed meanwhile,
// nothing is named. An emptied project owns no file.
TEST_F(ProjectFiles, ASaveNamesTheProjectsFilesThatChangedOnDiskAndWho)
{
    SaveSample(5);
    const std::wstring bau = WidePath("Bau.vpx");
    CVemoProject first(&settings);
    CVemoProject second(&settings);
    ASSERT_EQ(first.Load(bau.c_str(), true), CVemoProject::LoadOk);
    ASSERT_EQ(second.Load(bau.c_str(), true), CVemoProject::LoadOk);
    EXPECT_TRUE(first.CheckSave(bau.c_str(), true).empty());
    second.GetPointList()->Add(MeasuredPoint(401, 401));
    const std::time_t before = std::time(nullptr);
    ASSERT_EQ(second.Save(bau.c_str(), true), CVemoProject::SaveOk);

    first.GetPointList()->Add(MeasuredPoint(6, 6));
    const std::vector<Conflict> conflicts = first.CheckSave(bau.c_str(), true);
    EXPECT_EQ(Named(conflicts), (std::set<std::string>{"changed Bau.vpx", "changed Bau.COO", "changed Bau.coo2"}));
    // The result may be overwritten by a later lookup, so it is fetched after CheckSave has
    // returned and used at once.
    const passwd* user = ::getpwuid(::geteuid());
    ASSERT_NE(user, nullptr);
    for (const Conflict& conflict : conflicts) {
        EXPECT_EQ(wstring2string(conflict.changedBy), user->pw_name);
        // The second of slack allows for a file time taken from a clock that lags slightly behind
        // time().
        EXPECT_GE(conflict.changedAt, before - 1);
    }
    EXPECT_TRUE(second.CheckSave(bau.c_str(), true).empty()) << "its own save";

    ASSERT_EQ(first.Save(bau.c_str(), true), CVemoProject::SaveOk);
    EXPECT_TRUE(first.CheckSave(bau.c_str(), true).empty());
    // The roles are now reversed: the second project's files were replaced by the first.
    EXPECT_EQ(Named(second.CheckSave(bau.c_str(), true)),
              (std::set<std::string>{"changed Bau.vpx", "changed Bau.COO", "changed Bau.coo2"}));
    std::filesystem::remove(Path("Bau.coo2"));
    EXPECT_EQ(Named(first.CheckSave(bau.c_str(), true)), (std::set<std::string>{}));

    first.Reset();
    // After Reset the same files count as foreign instead of changed. Bau.coo2 was removed above,
    // so two are left to name.
    EXPECT_EQ(Named(first.CheckSave(bau.c_str(), true)), (std::set<std::string>{"other Bau.vpx", "other Bau.COO"}));
}

} // namespace
