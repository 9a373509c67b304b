// The files of a project as one set: each save stamps its files, a load tells files of different saves
// apart and joins no names across them; older readers pass over the stamps.
#include "app/project/CVemoProject.h"
#include "app/project/KaVemoAppSettings.h"
#include "app/ui/text/KaVemoProblemText.h"
#include "core/points/KaPointRWMask.h"
#include "core/textio/KaReader.h"

#include "tests/app/project/ProjectSamples.h"
#include "tests/support/FailedFolderSync.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace projecttest;
using Kind = CVemoProjectProblem::Kind;

// SavingKeepsEachFilesModeAndAnUnchangedProjectItsBytes pairs this order with its modes by index.
const std::string kSetFiles[] = {"Bau.vpx", "Bau.COO", "Bau.coo2"};

// The lines of text without those that begin with prefix.
std::string WithoutLines(const std::string& text, const std::string& prefix)
{
    std::string kept;
    std::size_t start = 0;
    while (start < text.size()) {
        // The end lies one past the newline, so a kept line keeps it. A last line without one
        // makes find return npos, which is cut to the last character: in "a\nb" from 2 the end is
        // 3. The loop condition rules out an empty text, for which size() - 1 would wrap around.
        const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
        // Near the end of the text compare takes only the characters left, so a line shorter than
        // the prefix does not match and is kept.
        if (text.compare(start, prefix.size(), prefix) != 0)
            kept += text.substr(start, end - start);
        start = end;
    }
    return kept;
}

// The set as a program without stamps wrote it.
std::map<std::string, std::string> Unstamped(std::map<std::string, std::string> set)
{
    // The set is a copy, so the caller's files keep their stamps. The point files carry the stamp
    // behind a #, the project file as a plain record.
    for (auto& [name, text] : set)
        text = WithoutLines(text, name == "Bau.vpx" ? "VEMOSAVESET " : "#VEMOSAVESET ");
    return set;
}

// Saves two projects one after the other under the same file names and keeps the bytes of both
// sets in memory. The tests mix files from these sets in the folder with Put and look at what a
// load reports. After construction the folder holds the newer set.
class ProjectSaveSet : public testing::Test {
protected:
    ProjectSaveSet()
    {
        FillSample(older, 30);
        FillSample(newer, 40);
        // Both samples give a point of the same id the same name, so the newer ones are renamed:
        // "neu 1" after a load can only come from the newer set.
        for (KaPoint* point = newer.GetPointList()->First(); point; point = point->Next())
            point->SetName(L"neu " + std::to_wstring(point->GetId()));
        oldSet = SaveSet(older);
        newSet = SaveSet(newer);
    }

    std::map<std::string, std::string> SaveSet(CVemoProject& project)
    {
        // A fatal assertion cannot be used in a function that returns a value, so a failed save is
        // reported here and the files are read all the same.
        EXPECT_EQ(project.Save(folder.WidePath("Bau.vpx").c_str(), true), CVemoProject::SaveOk);
        std::map<std::string, std::string> set;
        for (const std::string& name : kSetFiles)
            set[name] = Content(folder.Path(name));
        return set;
    }

    void Put(const std::map<std::string, std::string>& set)
    {
        // Only the files in the map are replaced; others in the folder stay as they are.
        for (const auto& [name, text] : set)
            Store(folder.Path(name), text);
    }

    std::vector<Kind> Load(CVemoProject& loaded)
    {
        // Files of different saves are no reason to refuse a load: the result is LoadOk in all
        // cases, and the differences show only as problems, returned in the order in which they
        // were reported.
        EXPECT_EQ(loaded.Load(folder.WidePath("Bau.vpx").c_str(), true), CVemoProject::LoadOk);
        std::vector<Kind> kinds;
        for (const CVemoProjectProblem& problem : loaded.GetProblems())
            kinds.push_back(problem.kind);
        return kinds;
    }

    ScopedTempFolder folder;
    KaVemoAppSettings settings;
    // Both projects hold the address of settings, so settings must be declared before them:
    // members are built in this order and destroyed in reverse.
    CVemoProject older{&settings};
    CVemoProject newer{&settings};
    std::map<std::string, std::string> oldSet;
    std::map<std::string, std::string> newSet;
};

TEST_F(ProjectSaveSet, FilesOfDifferentSavesAreToldAndNoNamesJoinAcrossThem)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> set;
        std::vector<Kind> kinds;
        const wchar_t* firstName; // of the first point loaded
    };
    const std::map<std::string, std::string> oldUnstamped = Unstamped(oldSet);
    std::map<std::string, std::string> cut = newSet;
    // Only the stamp line goes; all 40 points are still in the file.
    cut["Bau.COO"] = WithoutLines(cut["Bau.COO"], "#VEMOSAVESET ");
    // Whether names join depends on the two point files, not on the project file. With only the
    // project file old, "neu 1" is joined and OtherSave reported; with an old Bau.coo2 the name
    // stays empty and the partner is reported first. The rule is not symmetric: a point file
    // without a stamp still takes the names of a stamped partner, but a stamped one takes none
    // from a partner without a stamp.
    const Case cases[] = {
        {"one save", newSet, {}, L"neu 1"},
        {"a program without stamps", oldUnstamped, {}, L"Ecke \"S\u00FCd\", 1"},
        {"broken off after the point file",
         {{"Bau.vpx", oldSet.at("Bau.vpx")}, {"Bau.COO", newSet.at("Bau.COO")}, {"Bau.coo2", oldSet.at("Bau.coo2")}},
         {Kind::PartnerFromOtherSave, Kind::OtherSave},
         L""},
        {"broken off before the project file",
         {{"Bau.vpx", oldSet.at("Bau.vpx")}, {"Bau.COO", newSet.at("Bau.COO")}, {"Bau.coo2", newSet.at("Bau.coo2")}},
         {Kind::OtherSave},
         L"neu 1"},
        {"first save over files without stamps, broken off",
         {{"Bau.vpx", oldUnstamped.at("Bau.vpx")},
          {"Bau.COO", newSet.at("Bau.COO")},
          {"Bau.coo2", oldUnstamped.at("Bau.coo2")}},
         {Kind::PartnerFromOtherSave, Kind::OtherSave},
         L""},
        {"point file cut at a line's end", cut, {Kind::OtherSave}, L"neu 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.set);
        CVemoProject loaded(&settings);
        EXPECT_EQ(Load(loaded), c.kinds);
        ASSERT_FALSE(loaded.GetPointList()->IsEmpty());
        EXPECT_EQ(loaded.GetPointList()->First()->GetName(), c.firstName);
        for (const CVemoProjectProblem& problem : loaded.GetProblems())
            EXPECT_FALSE(problem.detail.empty()) << "names the file it differs from";
    }

    // The names of a partner that was not joined are kept when the project is saved again.
    Put(cases[2].set);
    CVemoProject loaded(&settings);
    Load(loaded);
    EXPECT_EQ(KaVemoProblemText(loaded.GetProblems()[0]),
              L"\"" + folder.WidePath("Bau.coo2") + L"\" stammt aus einer anderen Speicherung als \""
                  + folder.WidePath("Bau.COO")
                  + L"\"; Namen, Abweichungen, Flags und Farben daraus wurden nicht übernommen.");
    ASSERT_EQ(loaded.Save(folder.WidePath("Bau.vpx").c_str(), true), CVemoProject::SaveOk);
    // The save replaces Bau.coo2 with a file that lacks the names left out at load, so the backup
    // has to hold the former file byte for byte.
    EXPECT_EQ(Content(folder.Path("Bau.coo2.bak")), oldSet.at("Bau.coo2"));
    CVemoProject again(&settings);
    // The save gave all three files one stamp again, so nothing is left to report.
    EXPECT_EQ(Load(again), std::vector<Kind>{});
}

// A folder that cannot be synced after the point file replaced its target: the file is in place, the save
// says that its lasting is not confirmed and goes on with the rest of the set, so the next load finds one save.
TEST_F(ProjectSaveSet, AFailedFolderSyncIsToldAsSuchAndTheSetStaysOfOneSave)
{
    // The constructor left the newer set in the folder; with the older one back, a file the save
    // failed to replace would show as one of another save.
    Put(oldSet);
    for (KaPoint* point = newer.GetPointList()->First(); point; point = point->Next())
        point->z += 1;
    // Set by hand so that the 0 expected below proves that the save cleared it.
    newer.SetModified(1);
    {
        // The block keeps the failure to this one save, and the count is read while the helper
        // still exists.
        FailedFolderSync failed("Bau.COO");
        EXPECT_EQ(newer.Save(folder.WidePath("Bau.vpx").c_str(), true), CVemoProject::SaveOk);
        EXPECT_EQ(failed.Refused(), 1);
    }
    ASSERT_EQ(newer.GetProblems().size(), 1u);
    const CVemoProjectProblem& told = newer.GetProblems()[0];
    EXPECT_EQ(told.kind, Kind::NotConfirmed);
    EXPECT_EQ(told.file, folder.WidePath("Bau.COO"));
    EXPECT_EQ(told.writeStep, static_cast<int>(kaplat::AsideFile::Step::SyncFolder));
    EXPECT_EQ(told.systemError, EMFILE);
    EXPECT_EQ(newer.IsModified(), 0) << "the files hold the project";

    CVemoProject loaded(&settings);
    EXPECT_EQ(Load(loaded), std::vector<Kind>{});
    // Point 1 has z 101.251 in both earlier sets and 102.251 after the shift, so this value can
    // only come from the save whose sync failed.
    EXPECT_EQ(loaded.GetPointList()->First()->z, newer.GetPointList()->First()->z);
    EXPECT_EQ(loaded.GetPointList()->First()->GetName(), L"neu 1");
}

TEST_F(ProjectSaveSet, ReadersThatDoNotKnowTheStampsPassOverThem)
{
    // A point file read as any coordinate file: the stamp line gives no point.
    for (const auto& [name, table] : {std::pair{"Bau.COO", kKaCooColumns}, std::pair{"Bau.coo2", kKaCoo2Columns}}) {
        SCOPED_TRACE(name);
        Store(folder.Path(name), newSet.at(name));
        KaPointList stamped;
        // The count equals the number of points in the project, so the stamp line was not taken as
        // one.
        EXPECT_EQ(stamped.ReadFile(folder.WidePath(name), table), newer.GetPointList()->Count());
        Store(folder.Path(name), Unstamped(newSet).at(name));
        KaPointList plain;
        plain.ReadFile(folder.WidePath(name), table);
        ExpectSamePoints(stamped, plain);
    }
    // A block text reader that knows no stamp skips the record without an error.
    const auto errors = [this](const std::string& text) {
        Store(folder.Path("Bau.vpx"), text);
        KaReader reader(folder.WidePath("Bau.vpx"));
        reader.DoProcess(true);
        return reader.GetReadErrorCount();
    };
    // The counts are compared with each other and not with 0: what this reader makes of the other
    // records cancels out, and only an error caused by the stamp would show.
    EXPECT_EQ(errors(newSet.at("Bau.vpx")), errors(Unstamped(newSet).at("Bau.vpx")));
}

TEST_F(ProjectSaveSet, SavingKeepsEachFilesModeAndAnUnchangedProjectItsBytes)
{
    // One mode for each entry of kSetFiles, all different, so a mode carried over from the wrong
    // file is noticed.
    const std::filesystem::perms modes[] = {std::filesystem::perms(0640), std::filesystem::perms(0600),
                                            std::filesystem::perms(0664)};
    for (std::size_t i = 0; i < std::size(kSetFiles); ++i)
        std::filesystem::permissions(folder.Path(kSetFiles[i]), modes[i]);
    ASSERT_EQ(newer.Save(folder.WidePath("Bau.vpx").c_str(), true), CVemoProject::SaveOk);
    for (std::size_t i = 0; i < std::size(kSetFiles); ++i) {
        SCOPED_TRACE(kSetFiles[i]);
        EXPECT_EQ(std::filesystem::status(folder.Path(kSetFiles[i])).permissions(), modes[i]);
        // The compared bytes include the stamp, so saving an unchanged project must not give it a
        // new one.
        EXPECT_EQ(Content(folder.Path(kSetFiles[i])), newSet.at(kSetFiles[i]));
    }
}

TEST_F(ProjectSaveSet, LinesThatGiveNoPointAreToldOneByOneAndThenCounted)
{
    Put(newSet);
    std::string coo = newSet.at("Bau.COO");
    std::string garbage;
    for (int i = 0; i < 25; ++i)
        garbage += "  " + std::to_string(100 + i) + " 0 x" + std::to_string(i) + " 2 3\n";
    coo.insert(0, garbage);
    Store(folder.Path("Bau.COO"), coo);
    CVemoProject loaded(&settings);
    // Of the 25 bad lines the first 10 are reported one by one and the other 15 as a single count,
    // which makes 11 problems.
    std::vector<Kind> expected(10, Kind::PointLine);
    expected.push_back(Kind::MoreLines);
    EXPECT_EQ(Load(loaded), expected);
    EXPECT_EQ(loaded.GetProblems()[9].line, 10u);
    EXPECT_EQ(KaVemoProblemText(loaded.GetProblems()[9]),
              L"\"" + folder.WidePath("Bau.COO")
                  + L"\", Zeile 10: \"x9\" in Spalte 3 ist keine Zahl; der Punkt wurde nicht übernommen.");
    EXPECT_EQ(KaVemoProblemText(loaded.GetProblems()[10]),
              L"\"" + folder.WidePath("Bau.COO") + L"\": 15 weitere Zeilen ergaben keinen Punkt.");
    // The bad lines cost no good point: all 40 arrive, with their names from Bau.coo2.
    ExpectSamePoints(*loaded.GetPointList(), *newer.GetPointList());
}

} // namespace
