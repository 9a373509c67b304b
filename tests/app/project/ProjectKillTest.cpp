/*
 * Checks that a save cut off by the death of its process does not cost the user the project. The
 * first test kills a save before each step in turn and demands that loading yields the old state,
 * the new state or a reported mix. The second forks a child, lets it stop well inside a large save
 * and kills it there; the old files must be unchanged. Both load the remaining files with a new
 * project and judge it by its contents and its problem list.
 */
#include "app/project/CVemoProject.h"
#include "app/project/KaVemoAppSettings.h"
#include "app/ui/text/KaVemoProblemText.h"

#include "tests/app/project/ProjectSamples.h"
#include "tests/support/KilledSave.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace projecttest;
using Kind = CVemoProjectProblem::Kind;

// What the project holds, in one text that two projects share when they hold the same.
std::string Described(CVemoProject& project)
{
    std::string text;
    char line[512];
    for (const KaPoint* p = project.GetPointList()->First(); p; p = p->NextConst()) {
        // With 17 significant digits two doubles print alike only when they are equal, so
        // comparing the texts compares the values exactly. snprintf cuts an overlong line short
        // instead of writing past the buffer.
        std::snprintf(line, sizeof line, "P %u %s %d %.17g %.17g %.17g %.17g %.17g %.17g %d %u\n", p->GetId(),
                      wstring2string(p->GetName()).c_str(), p->GetControlFlags(), p->x, p->y, p->z, p->dx, p->dy,
                      p->dz, p->GetFlag(), p->GetColor());
        text += line;
    }
    for (const CVemoStandpunkt* s = project.GetStationList()->First(); s; s = s->NextConst()) {
        std::snprintf(line, sizeof line, "S %u %s %.17g %.17g %.17g %.17g\n", s->GetId(),
                      wstring2string(s->GetName()).c_str(), s->GetX(), s->GetY(), s->GetZ(),
                      s->GetInstrumentHeight());
        text += line;
    }
    for (int i = 0; i < project.GetPlaneList()->Count(); ++i) {
        const KaPlane* e = project.GetPlaneList()->Get(i);
        std::snprintf(line, sizeof line, "E %u %s %.17g %.17g %.17g %.17g\n", e->GetId(),
                      wstring2string(e->GetName()).c_str(), e->A(), e->B(), e->C(), e->D());
        text += line;
    }
    std::snprintf(line, sizeof line, "L %d\n", project.IsLocalSystemSet());
    return text + line;
}

bool HasTemporaryFiles(const std::string& folder)
{
    const std::set<std::string> names = Entries(folder);
    // Recognises the remains of a killed save by the ending of their names.
    return std::any_of(names.begin(), names.end(), [](const std::string& name) { return name.ends_with(".tmp"); });
}

// A save killed before each of its steps in turn leaves the files of the save before or those of the new
// one, or a mix that the next load names; the next save removes what the killed one left.
TEST(CVemoProjectKilled, ASaveKilledAtAnyStepLeavesOneWholeSetOrAMixThatLoadingTells)
{
    ScopedTempFolder folder;
    const std::wstring path = folder.WidePath("Bau.vpx");
    KaVemoAppSettings settings;
    CVemoProject previous(&settings);
    FillSample(previous, 50);
    CVemoProject next(&settings);
    FillSample(next, 60);
    // New names for the points and a station, besides the 10 extra points, make the project file
    // and the point files differ between the two saves, so that a mix cannot pass for either.
    for (KaPoint* point = next.GetPointList()->First(); point; point = point->Next())
        point->SetName(L"neu " + std::to_wstring(point->GetId()));
    next.GetStationList()->First()->SetName(L"S neu");
    const std::string before = Described(previous);
    const std::string after = Described(next);

    struct Case {
        const char* name;
        bool stamped; // the files before were written with stamps
    };
    const Case cases[] = {{"over a stamped set", true}, {"over a set written without stamps", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(previous.Save(path.c_str(), true), CVemoProject::SaveOk);
        std::map<std::string, std::string> files;
        for (const std::string name : {"Bau.vpx", "Bau.COO", "Bau.coo2"}) {
            std::string text = Content(folder.Path(name));
            if (!c.stamped)
                text = text.substr(0, text.rfind(name == "Bau.vpx" ? "VEMOSAVESET " : "#VEMOSAVESET "));
            files[name] = text;
        }
        bool mixed = false;
        // The loop has no upper bound: once step lies beyond the last one, the save runs to its
        // end, killed is false and the loop breaks.
        for (std::size_t step = 0;; ++step) {
            // The round before has replaced the files, so each round starts again from the same
            // old set.
            for (const auto& [name, text] : files)
                Store(folder.Path(name), text);
            const testsupport::KilledSave killed =
                testsupport::KillSaveBeforeStep([&] { next.Save(path.c_str(), true); }, step);
            CVemoProject loaded(&settings);
            ASSERT_EQ(loaded.Load(path.c_str(), true), CVemoProject::LoadOk);
            if (!killed.killed) {
                EXPECT_EQ(killed.where, "") << "the save ends";
                EXPECT_TRUE(loaded.GetProblems().empty());
                EXPECT_EQ(Described(loaded), after);
                break;
            }
            SCOPED_TRACE("killed before " + killed.where);
            if (loaded.GetProblems().empty()) {
                const std::string found = Described(loaded);
                // Without a reported problem the contents must be entirely old or entirely new.
                // Anything else would be a mix the user never hears of.
                EXPECT_TRUE(found == before || found == after) << "a mix taken silently";
            } else {
                mixed = true;
                // A mix may be reported only as files from different saves; a read error here
                // would mean that a half-written file had taken the place of a whole one.
                for (const CVemoProjectProblem& problem : loaded.GetProblems()) {
                    EXPECT_TRUE(problem.kind == Kind::OtherSave || problem.kind == Kind::PartnerFromOtherSave)
                        << wstring2string(KaVemoProblemText(problem));
                }
            }
            ASSERT_EQ(loaded.Save(path.c_str(), true), CVemoProject::SaveOk);
            EXPECT_FALSE(HasTemporaryFiles(folder.Path())) << "the next save clears up";
        }
        // Without this the test could pass even if no kill ever produced a mix, and the check of
        // the reported kinds would not have run.
        EXPECT_TRUE(mixed) << "some step falls between two renames";
    }
}

TEST(CVemoProjectKilled, KillingTheProgramWhileItSavesLeavesThePreviousProject)
{
    ScopedTempFolder folder;
    const std::wstring path = folder.WidePath("Bau.vpx");
    KaVemoAppSettings settings;
    CVemoProject previous(&settings);
    FillSample(previous, 100);
    ASSERT_EQ(previous.Save(path.c_str(), true), CVemoProject::SaveOk);
    const std::string files[] = {"Bau.vpx", "Bau.COO", "Bau.coo2"};
    std::vector<std::string> contents;
    for (const std::string& file : files)
        contents.push_back(Content(folder.Path(file)));

    // Through this pipe the child tells the parent that it has got far enough, which makes the
    // moment of the kill independent of the machine's speed.
    int halfWay[2];
    ASSERT_EQ(pipe(halfWay), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The program: a large save that says when three quarters of the points are written and goes no
        // further, so that it is surely killed in the middle.
        close(halfWay[0]);
        CVemoProject large(&settings);
        FillSample(large, 100000);
        large.SetProgress([&halfWay](std::size_t done, std::size_t total) {
            // Three quarters in whole numbers: with a total of 200000 the condition first holds at
            // 150000, where both sides are 600000.
            if (4 * done >= 3 * total) {
                const char mark = 'x';
                if (write(halfWay[1], &mark, 1) != 1)
                    _exit(2);
                // pause returns after a handled signal, hence the loop.
                for (;;)
                    pause();
            }
        });
        large.Save(path.c_str(), true);
        // Reached only if the save returns. _exit skips the destructors, so the child does not
        // remove the folder that the parent still needs.
        _exit(1);
    }
    // While the parent held this end open, read would wait for ever if the child died without
    // writing; closed, it makes read return 0.
    close(halfWay[1]);
    char mark = 0;
    const ssize_t heard = read(halfWay[0], &mark, 1);
    close(halfWay[0]);
    // Killing and reaping come before the check of heard, so that no child is left behind when
    // that check fails.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_EQ(heard, 1) << "the save did not get half way";
    // Tells the kill apart from a child that ended by itself with code 1 or 2.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // The killed save left its new files beside the old ones, which are untouched.
    EXPECT_GT(Entries(folder.Path()).size(), std::size(files));
    for (std::size_t i = 0; i < std::size(files); ++i)
        EXPECT_EQ(Content(folder.Path(files[i])), contents[i]) << files[i];
    CVemoProject loaded(&settings);
    ASSERT_EQ(loaded.Load(path.c_str(), true), CVemoProject::LoadOk);
    EXPECT_TRUE(loaded.GetProblems().empty());
    ExpectSameProject(loaded, previous);
}

} // namespace
