// Start-up and shutdown of the application object, its project operations and its merges, against fake
// services: a sheet that runs a script, a registry, an IPC folder and a port of the test's own.

#include "tests/app/ui/AppRig.h"
#include "tests/app/project/ProjectSamples.h"

#include "app/instrument/CVemoDriver.h"
#include "app/instrument/KaTheodolit.h"
#include "app/project/CVemoProjectHold.h"
#include "app/project/KaLockFile.h"
#include "core/util/KaVemoHelp.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <fstream>
#include <memory>

namespace {

using apptest::AppRig;
using apptest::Log;

// Only the beginning of the message, to be compared with StartsWith; what follows it is left open.
const std::string kPortBox = "box Die Schnittstelle, an die der Theodolit angeschlossen ist";
// Message 71, then why, naming the file.
std::string ProjectBox(const std::wstring& file)
{
    return "box Projektdatei konnte nicht geladen werden.\nDie Projektdatei \"" + wstring2string(file)
           + "\" kann nicht gelesen werden.";
}

std::string Help()
{
    // German is the language a test gets when it has not chosen another.
    return "help " + wstring2string(KaVemoHelp::GetRoot(KasoHelpLang::German));
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// Each Run is one complete life of the program on the same rig, so stored settings and files carry
// over from one Run to the next within a test, and so does the log unless it is cleared.
class AppStartup : public testing::Test {
protected:
    AppStartup() { EXPECT_TRUE(rig.port.Ok()); }

    // Runs the program with the sheet's script; the sheet ends with result.
    void Run(int result, const std::function<void(CKaVemoApp&)>& script = {})
    {
        // The result is copied and the script is called through a reference, which is enough
        // because the sheet runs inside InitInstance below.
        rig.services.run = [&, result](CKaVemoApp& app) {
            if (script)
                script(app);
            return result;
        };
        CKaVemoApp app(rig.services);
        // InitInstance returns false after a normal run too: the sheet has already run and ended
        // inside it, and no message loop is to follow.
        EXPECT_FALSE(app.InitInstance());
        EXPECT_EQ(app.GetProject(), nullptr) << "everything is gone again";
    }

    AppRig rig;
};

TEST_F(AppStartup, StartsInOrderAndEndsAfterTheSheetWithoutSaving)
{
    // A project that does not exist and a port that cannot be opened give one message each, while
    // the test driver can be loaded. This shows that neither failure stops the start.
    rig.StoreSettings([&](KaVemoAppSettings& s) {
        s.autoLoadProject = true;
        s.lastProject = rig.ProjectPath("gone.vpx");
        s.portName = L"/dev/kavemo-no-such-port";
        s.driverPath = L"" LINE_TEST_DRIVER;
    });
    bool driverLoaded = false;
    // A value the program would not set, so a script that never ran cannot pass for an empty
    // project name.
    std::wstring lastProjectAtRun = L"?";
    Run(ETSLayoutPropertySheet::IdCancel, [&](CKaVemoApp& app) {
        driverLoaded = app.GetDriver()->IsValid();
        lastProjectAtRun = app.GetLastProject();
        EXPECT_NE(GetKaVemoIpc(), nullptr);
        EXPECT_EQ(GetKaVemoApp(), &app);
    });
    // Fatal, because the lines below index the first five entries.
    ASSERT_GE(rig.log.size(), 5u);
    EXPECT_EQ(rig.log[0], Help());
    EXPECT_EQ(rig.log[1], "ipc");
    // The project is tried before the port, and both messages come before the sheet appears.
    EXPECT_EQ(rig.log[2], ProjectBox(rig.ProjectPath("gone.vpx")));
    EXPECT_TRUE(StartsWith(rig.log[3], kPortBox)) << rig.log[3];
    EXPECT_EQ(rig.log[4], "sheet KASOPLANUM KaVemo - Tachymeter Modul");
    // Compares the whole rest of the log, so an additional message during shutdown fails as well.
    EXPECT_EQ((Log(rig.log.begin() + 5, rig.log.end())), (Log{"ipc released", "sheet destroyed"}));
    EXPECT_TRUE(driverLoaded);
    EXPECT_EQ(lastProjectAtRun, L"") << "a project that could not be loaded is not the current one";
    // The running program had already dropped the name, so saving on cancel would have stored an
    // empty one.
    EXPECT_EQ(rig.StoredSettings().lastProject, rig.ProjectPath("gone.vpx")) << "the close box saves nothing";
    // The start records the program's folder, with a slash at the end.
    EXPECT_EQ(kaplat::Registry::GetText("Software\\Dravenko\\KASOPLANUM 10 V9", "KaVemoPath"), KAVEMO_BIN_DIR "/");
}

TEST_F(AppStartup, AutoLoadOpensTheLastProjectAndOtherwiseForgetsIt)
{
    const std::wstring project = rig.MakeProject("bau.vpx", {KaPoint(1, 1, 2, 3), KaPoint(2, 4, 5, 6)});
    struct Case {
        bool autoLoad;
        std::wstring last;
        int points;
        std::wstring current;
    };
    // Only the first case loads anything. In the second the last project exists, but without
    // automatic loading the program starts with no current project.
    const Case cases[] = {
        {true, project, 2, project},
        {false, project, 0, L""},
        {true, L"", 0, L""},
    };
    for (const Case& c : cases) {
        // Written anew for each case, since ending with IdOk stores the current project: the
        // second case leaves an empty name behind.
        rig.StoreSettings([&](KaVemoAppSettings& s) {
            s.autoLoadProject = c.autoLoad;
            s.lastProject = c.last;
            s.portName = rig.port.SlavePath().empty() ? L"" : string2wstring(rig.port.SlavePath());
        });
        // -1 cannot be a count, so a script that was not run fails the comparison below.
        int points = -1;
        std::wstring current = L"?";
        Run(ETSLayoutPropertySheet::IdOk, [&](CKaVemoApp& app) {
            points = app.GetProject()->GetPointList()->Count();
            current = app.GetLastProject();
        });
        EXPECT_EQ(points, c.points) << c.autoLoad;
        EXPECT_EQ(current, c.current) << c.autoLoad;
        EXPECT_EQ(rig.StoredSettings().lastProject, c.current) << "Schließen saves it";
    }
    // Covers all three runs, as the log is not cleared between them. The streamed front() is
    // evaluated only on failure, when there is at least one entry.
    EXPECT_TRUE(rig.Entries("box").empty()) << rig.Entries("box").front();
}

TEST_F(AppStartup, SchliessenSavesThePortAndItsSettingsAndKeepsAnUnpluggedPort)
{
    const std::wstring pty = string2wstring(rig.port.SlavePath());
    rig.StoreSettings([&](KaVemoAppSettings& s) {
        s.portName = pty;
        // Differs from the 4800 set later, so the stored rate shows whether the settings or the
        // open port was saved.
        s.serialConfig.SetBaudRate(19200);
    });
    bool open = false;
    Run(ETSLayoutPropertySheet::IdOk, [&](CKaVemoApp& app) {
        open = app.GetTheodolit()->IsOpen();
        // Changed at the instrument while the program runs and not in the settings, from where it
        // has to be fetched when saving.
        app.GetTheodolit()->SetBaudRate(4800);
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(rig.Entries("box").empty());
    EXPECT_EQ(rig.StoredSettings().portName, pty);
    EXPECT_EQ(rig.StoredSettings().serialConfig.GetDCB().BaudRate, 4800u) << "the instrument's settings are kept";

    const std::wstring unplugged = L"/dev/kavemo-unplugged";
    // Only the port name is replaced; the first run ended without a message, so the one box
    // counted below belongs to this run.
    rig.StoreSettings([&](KaVemoAppSettings& s) { s.portName = unplugged; });
    Run(ETSLayoutPropertySheet::IdOk);
    EXPECT_EQ(rig.Entries("box").size(), 1u);
    EXPECT_EQ(rig.StoredSettings().portName, unplugged) << "no port was open: the configured one stays";
}

class AppProject : public AppStartup {
protected:
    // Runs the program and the script while the sheet runs; the project starts with points 3 and 7.
    void WithProject(const std::function<void(CKaVemoApp&, CVemoProject&)>& script)
    {
        // Ends with IdCancel, so what a script changes in the settings is not saved when the sheet
        // closes.
        Run(ETSLayoutPropertySheet::IdCancel, [&](CKaVemoApp& app) {
            CVemoProject& project = *app.GetProject();
            // Adding the points also marks the project as changed, which is what makes closing it
            // ask a question. A script that wants no question first calls SetModified(0).
            project.GetPointList()->Add(KaPoint(3, 1, 1, 1));
            project.GetPointList()->Add(KaPoint(7, 2, 2, 2));
            // Drops the messages of the start, so scripts see only what they cause themselves.
            rig.log.clear();
            script(app, project);
        });
    }
};

TEST_F(AppProject, TheClosePromptSavesDropsOrKeepsTheProject)
{
    struct Case {
        const char* name;
        int answer;
        bool named;
        std::optional<std::wstring> askedName;
        int result;
        bool reset;
        bool saved;
    };
    const std::wstring chosen = rig.ProjectPath("neu.vpx");
    // A result of -1 means that the caller must not go on, and 0 that the project is closed.
    // Giving no file name after Yes counts as a cancel, so the points are still there.
    const Case cases[] = {
        {"cancel", kaplat::MessageBox::IdCancel, true, std::nullopt, -1, false, false},
        {"no", kaplat::MessageBox::IdNo, true, std::nullopt, 0, true, false},
        {"yes", kaplat::MessageBox::IdYes, true, std::nullopt, 0, true, true},
        {"yes without a file, named", kaplat::MessageBox::IdYes, false, chosen, 0, true, true},
        {"yes without a file, not named", kaplat::MessageBox::IdYes, false, std::nullopt, -1, false, false},
    };
    for (const Case& c : cases) {
        // Each case has a file name of its own, so one case cannot find the file saved by another.
        const std::wstring file = c.named ? rig.ProjectPath(std::string(c.name) + ".vpx") : L"";
        // The fourth case writes this file, and the fifth checks that it does not exist.
        std::filesystem::remove(wstring2string(chosen));
        rig.services.projectName = c.askedName;
        WithProject([&](CKaVemoApp& app, CVemoProject& project) {
            // Set in memory only; an empty name makes the project one without a file.
            app.GetSettings()->lastProject = file;
            CVemoStandpunkt station(L"S1", 1, 2, 3, 1.5);
            app.GetTheodolit()->SetStation(station);
            app.GetTheodolit()->SetOrientation(KaVemoOrientation(0.5, 1, 0, true));
            rig.answers = {c.answer};
            EXPECT_EQ(app.QueryCloseProject(), c.result) << c.name;
            // An empty point list is the sign that the project was reset.
            EXPECT_EQ(project.GetPointList()->Count() == 0, c.reset) << c.name;
            // The orientation goes with the project, while the station set up in the field is
            // kept.
            EXPECT_EQ(app.GetTheodolit()->IsOriented(), !c.reset) << c.name;
            EXPECT_EQ(app.GetTheodolit()->GetStation().GetName(), L"S1") << "the station stays";
            // Where the project would be saved in this case: its own file if it has one, otherwise
            // the name given by the user.
            const std::wstring written = c.named ? file : chosen;
            EXPECT_EQ(std::filesystem::exists(wstring2string(written)), c.saved) << c.name;
            if (c.saved) {
                EXPECT_EQ(app.GetLastProject(), written) << c.name;
            }
        });
        // Asked for a name only when the answer is Yes and there is no file. The || binds tighter
        // than the conditional, so either reason alone gives 0.
        EXPECT_EQ(rig.Entries("ask name").size(), c.named || c.answer != kaplat::MessageBox::IdYes ? 0u : 1u) << c.name;
    }
}

TEST_F(AppProject, AFailedSaveKeepsTheProjectAndSaysWhy)
{
    WithProject([&](CKaVemoApp& app, CVemoProject& project) {
        // The folders do not exist, so the file cannot be created.
        app.GetSettings()->lastProject = rig.ProjectPath("kein/ordner/bau.vpx");
        rig.answers = {kaplat::MessageBox::IdYes};
        // A failed save counts like a cancel: going on would lose the two points.
        EXPECT_EQ(app.QueryCloseProject(), -1);
        EXPECT_EQ(project.GetPointList()->Count(), 2);
        const Log boxes = rig.Entries("box");
        // The first box is the question about the changes and the second tells of the failure;
        // only the first needs a queued answer.
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_TRUE(StartsWith(boxes[1], "box Das Projekt konnte nicht gespeichert werden.\n")) << boxes[1];
    });
}

TEST_F(AppProject, TheAutoSaveLeavesAProjectWithoutFileOrChangesAlone)
{
    WithProject([&](CKaVemoApp& app, CVemoProject& project) {
        // 1 means that nothing was written and 0 that the project was saved. The project has
        // changes but no file, and a timer must not interrupt the user with a question.
        EXPECT_EQ(app.AutoSaveProject(), 1);
        EXPECT_TRUE(rig.log.empty()) << "no question for a name";
        const std::wstring file = rig.ProjectPath("auto.vpx");
        app.GetSettings()->lastProject = file;
        EXPECT_EQ(app.AutoSaveProject(), 0);
        EXPECT_TRUE(std::filesystem::exists(wstring2string(file)));
        EXPECT_FALSE(project.IsModified());
        // With the file removed, a needless save would show up as a new file.
        std::filesystem::remove(wstring2string(file));
        EXPECT_EQ(app.AutoSaveProject(), 1) << "unchanged";
        EXPECT_FALSE(std::filesystem::exists(wstring2string(file)));
        // The log lies beside the project file, with the same name and the extension log.
        EXPECT_EQ(app.GetLogFilePath(), rig.ProjectPath("auto.log"));
    });
}

TEST_F(AppProject, OpeningAsksAboutChangesFirstAndTellsWhenItCannotLoad)
{
    const std::wstring other = rig.MakeProject("other.vpx", {KaPoint(9, 9, 9, 9)});
    WithProject([&](CKaVemoApp& app, CVemoProject& project) {
        rig.answers = {kaplat::MessageBox::IdCancel};
        // Cancel stops before the other file is touched, so both points remain.
        EXPECT_EQ(app.OpenProject(other.c_str()), -1);
        EXPECT_EQ(project.GetPointList()->Count(), 2);
        rig.answers = {kaplat::MessageBox::IdNo};
        // No drops the changes, and the one point of the other file replaces the two.
        EXPECT_EQ(app.OpenProject(other.c_str()), 0);
        EXPECT_EQ(project.GetPointList()->Count(), 1);
        EXPECT_EQ(app.GetLastProject(), other);
        const std::wstring missing = rig.ProjectPath("missing.vpx");
        EXPECT_NE(app.OpenProject(missing.c_str()), 0);
        // After a failed load the project opened before stays the current one, with its name.
        EXPECT_EQ(app.GetLastProject(), other);
        EXPECT_EQ(rig.Entries("box").back(), ProjectBox(missing));
        // An empty file is told as such and is no project.
        const std::wstring empty = rig.ProjectPath("leer.vpx");
        // The temporary stream creates an empty file and closes it at the end of the statement,
        // before the program opens it.
        std::ofstream(std::filesystem::path(wstring2string(empty)));
        EXPECT_EQ(app.OpenProject(empty.c_str()), CVemoProject::LoadEmptyFile);
        EXPECT_EQ(app.GetLastProject(), other);
        // The point of the earlier project is still there: an empty file must not clear what is
        // loaded.
        EXPECT_EQ(project.GetPointList()->Count(), 1);
        EXPECT_EQ(rig.Entries("box").back(), "box Projektdatei konnte nicht geladen werden.\nDie Projektdatei \""
                                                 + wstring2string(empty) + "\" ist leer.");
    });
}

// A project file that another running program holds: opening it says so once; saving over it asks (No keeps
// the file as it was, and so does the timer's save); once the other program is gone, saving asks nothing and
// this program holds the file.
TEST_F(AppProject, AProjectHeldByAnotherProgramIsNotWrittenOverWithoutAsking)
{
    const std::wstring path = rig.MakeProject("gemeinsam.vpx", {KaPoint(1, 1, 1, 1), KaPoint(2, 2, 2, 2)});
    // Loads the file into a project of its own, so the count is that of the disk and not of the
    // running program.
    const auto pointsInFile = [&] {
        KaVemoAppSettings settings;
        CVemoProject saved(&settings);
        EXPECT_EQ(saved.Load(path.c_str(), true), CVemoProject::LoadOk);
        return saved.GetPointList()->Count();
    };
    // Stands in for the other program by holding its lock. Kept behind a pointer, so that the lock
    // can be given up in the middle of the script.
    auto other = std::make_unique<KaLockFile>(CVemoProjectHold::LockPath(path));
    ASSERT_EQ(other->GetStatus(), KaLockFile::Status::Taken);
    // The holder's name appears in both messages and tells the user whom to ask.
    other->SetHolder("bernd@messwagen");
    const std::string held = "Die Projektdatei \"" + wstring2string(path)
                             + "\" ist auch in einem anderen laufenden Programm geöffnet (bernd@messwagen).\n"
                               "Sie wird erst nach Rückfrage überschrieben.";
    const std::string ask = "box Die Projektdatei \"" + wstring2string(path)
                            + "\" ist in einem anderen laufenden Programm geöffnet (bernd@messwagen).\n"
                              "Soll sie trotzdem überschrieben werden?";
    WithProject([&](CKaVemoApp& app, CVemoProject& project) {
        // The points added by WithProject would otherwise bring up the question about changes
        // first.
        project.SetModified(0);
        ASSERT_EQ(app.OpenProject(path.c_str()), 0);
        // The file is opened all the same, as the lock only guards against writing.
        EXPECT_EQ(rig.Entries("box"), Log{"box " + held}) << "told once";
        project.GetPointList()->Add(KaPoint(3, 3, 3, 3));

        rig.log.clear();
        rig.answers = {kaplat::MessageBox::IdNo};
        // A null name means the current file of the project. A refused save returns -1 and leaves
        // the project marked as changed, so the new point can still be saved later.
        EXPECT_EQ(app.SaveProject(nullptr), -1);
        EXPECT_EQ(rig.Entries("box"), Log{ask});
        EXPECT_EQ(pointsInFile(), 2);
        EXPECT_EQ(project.IsModified(), 1);
        rig.log.clear();
        // The timer neither asks nor writes while another program holds the file.
        EXPECT_EQ(app.AutoSaveProject(), 1) << "the timer leaves it alone";
        EXPECT_TRUE(rig.Entries("box").empty());
        EXPECT_EQ(pointsInFile(), 2);

        rig.answers = {kaplat::MessageBox::IdYes};
        EXPECT_EQ(app.SaveProject(nullptr), 0);
        // Yes writes in spite of the lock: the two old points and the added one.
        EXPECT_EQ(pointsInFile(), 3);

        // Gives up the other program's lock; the next save is expected to take it.
        other.reset();
        project.GetPointList()->Add(KaPoint(4, 4, 4, 4));
        rig.log.clear();
        EXPECT_EQ(app.SaveProject(nullptr), 0);
        EXPECT_TRUE(rig.Entries("box").empty()) << "nobody else holds it";
        EXPECT_EQ(pointsInFile(), 4);
        EXPECT_TRUE(KaLockFile::IsHeld(CVemoProjectHold::LockPath(path))) << "now held by this program";
        // A further attempt to take the lock finds it held, so this program really owns it.
        EXPECT_EQ(KaLockFile(CVemoProjectHold::LockPath(path)).GetStatus(), KaLockFile::Status::Held);
    });
    // The lock must not outlast the program, or the next one to open the file would be warned
    // without reason.
    EXPECT_FALSE(KaLockFile::IsHeld(CVemoProjectHold::LockPath(path))) << "the program ended";
}

// A save writes no file of another project without asking: in a new project, saving as "a" leaves project A's
// "A.COO" alone and asks nothing, saving as "A" asks first (No keeps A). Two programs share project A: once
// the second has saved point 401, the first's save asks, naming who changed which file; No keeps 401, and so
// does the timer's save.
TEST_F(AppProject, ASaveAsksBeforeWritingOverAnotherProjectsOrAChangedFile)
{
    const std::wstring a = rig.MakeProject("A.vpx", {KaPoint(1, 1, 1, 1), KaPoint(2, 2, 2, 2), KaPoint(5, 5, 5, 5)});
    // Contents of the three files a project consists of, taken before anything else happens; they
    // are compared byte for byte afterwards.
    std::map<std::string, std::string> files;
    for (const char* name : {"A.vpx", "A.COO", "A.coo2"})
        files[name] = projecttest::Content(rig.projects.Path(name));
    const auto aUntouched = [&](const char* step) {
        for (const auto& [name, text] : files)
            EXPECT_EQ(projecttest::Content(rig.projects.Path(name)), text) << name << " " << step;
    };
    const auto idsInA = [&] {
        KaVemoAppSettings settings;
        CVemoProject saved(&settings);
        EXPECT_EQ(saved.Load(a.c_str(), true), CVemoProject::LoadOk);
        // Ids and not a count, because the test has to tell whose points are in the file: 401 from
        // the second program, 8 from the first.
        std::set<unsigned> ids;
        for (const KaPoint* point = saved.GetPointList()->First(); point; point = point->NextConst())
            ids.insert(point->GetId());
        return ids;
    };
    const std::set<unsigned> withSecondsPoint = {1, 2, 5, 401};
    const std::string other = "box Diese Dateien gehören nicht zum geöffneten Projekt:\n\"" + wstring2string(a) + "\"\n\""
                              + rig.projects.Path("A.COO") + "\"\n\"" + rig.projects.Path("A.coo2")
                              + "\"\nSollen sie überschrieben werden?";
    WithProject([&](CKaVemoApp& app, CVemoProject& project) {
        // The project has no file yet, so saving without a name asks the services for one. The new
        // name differs from the existing project only in upper and lower case and must not reach
        // its point files.
        rig.services.projectName = rig.ProjectPath("a.vpx");
        EXPECT_EQ(app.SaveProject(nullptr), 0);
        EXPECT_TRUE(rig.Entries("box").empty());
        aUntouched("after saving as a");
        EXPECT_EQ(app.GetLastProject(), rig.ProjectPath("a.vpx"));

        rig.answers = {kaplat::MessageBox::IdNo};
        // Naming A directly does concern its files: all three are listed in one question, and No
        // leaves the project under the name it had.
        EXPECT_EQ(app.SaveProject(a.c_str()), -1);
        EXPECT_EQ(rig.Entries("box"), Log{other});
        aUntouched("after No");
        EXPECT_EQ(app.GetLastProject(), rig.ProjectPath("a.vpx"));

        ASSERT_EQ(app.OpenProject(a.c_str()), 0);
        // A second project object with its own settings plays the other program. It loads the same
        // state and saves first.
        KaVemoAppSettings settings;
        CVemoProject second(&settings);
        ASSERT_EQ(second.Load(a.c_str(), true), CVemoProject::LoadOk);
        second.GetPointList()->Add(KaPoint(401, 4, 0, 1));
        ASSERT_EQ(second.Save(a.c_str(), true), CVemoProject::SaveOk);
        // The first program now has a change of its own and knows nothing of point 401.
        project.GetPointList()->Add(KaPoint(8, 8, 8, 8));

        rig.log.clear();
        rig.answers = {kaplat::MessageBox::IdNo};
        // The files differ from what this program loaded, so the save asks first and No writes
        // nothing.
        EXPECT_EQ(app.SaveProject(nullptr), -1);
        const Log boxes = rig.Entries("box");
        ASSERT_EQ(boxes.size(), 1u);
        // Both saves run under the same account, so its name is the one expected as the author of
        // the change.
        const passwd* user = ::getpwuid(::geteuid());
        ASSERT_NE(user, nullptr);
        // Compared only up to the word before the time, which changes from run to run.
        EXPECT_TRUE(StartsWith(boxes[0], "box Diese Dateien des Projekts wurden seit dem Laden geändert:\n\""
                                             + wstring2string(a) + "\", geändert von " + user->pw_name + " am "))
            << boxes[0];
        EXPECT_NE(boxes[0].find("\n\"" + rig.projects.Path("A.coo2") + "\", geändert von "), std::string::npos);
        EXPECT_TRUE(boxes[0].ends_with("\nSollen sie trotzdem überschrieben werden?")) << boxes[0];
        EXPECT_EQ(idsInA(), withSecondsPoint) << "401 is kept";
        rig.log.clear();
        // As with a held file, the timer leaves changed files alone and does not ask.
        EXPECT_EQ(app.AutoSaveProject(), 1) << "the timer leaves it alone";
        EXPECT_TRUE(rig.Entries("box").empty());
        EXPECT_EQ(idsInA(), withSecondsPoint);

        rig.answers = {kaplat::MessageBox::IdYes};
        EXPECT_EQ(app.SaveProject(nullptr), 0);
        // The save writes the points in memory and merges nothing, so 401 is gone and 8 is there.
        EXPECT_EQ(idsInA(), (std::set<unsigned>{1, 2, 5, 8})) << "the user chose to write over 401";
        rig.log.clear();
        project.GetPointList()->Add(KaPoint(9, 9, 9, 9));
        EXPECT_EQ(app.SaveProject(nullptr), 0);
        // After its own save the program compares with the files it has just written. Without that
        // each further save would ask about its own changes.
        EXPECT_TRUE(rig.Entries("box").empty()) << "its own save changed nothing else";
    });
}

// Garbage in a project's point file gives no point; one message after the load names each line and why.
TEST_F(AppProject, GarbageInAPointFileGivesNoPointAndOneMessageTellsEachLine)
{
    const std::wstring path = rig.MakeProject("bau.vpx", {KaPoint(1, 100.5, 200.25, 10)});
    const std::string coo = wstring2string(rig.ProjectPath("bau.COO"));
    // Replaces the point file written by MakeProject and leaves the project file as it is, so the
    // two no longer come from the same save; the end of the message reports this.
    std::filesystem::copy_file(KASO_TEST_DATA "/coo/garbage.coo", coo, std::filesystem::copy_options::overwrite_existing);
    WithProject([&](CKaVemoApp& app, CVemoProject& project) {
        project.SetModified(0);
        // Unreadable lines do not make the load fail; the points that can be read are taken over.
        EXPECT_EQ(app.OpenProject(path.c_str()), 0);
        const std::string at = "\n\"" + coo + "\", Zeile ";
        EXPECT_EQ(rig.Entries("box"),
                  Log{"box Das Projekt wurde nicht vollständig gelesen." + at
                      + "2: \"abc\" in Spalte 3 ist keine Zahl; der Punkt wurde nicht übernommen." + at
                      + "3: \"Punkt X Y Z\" hat keine Punktnummer; die Zeile wurde übergangen." + at
                      + "4 enthält Steuerzeichen und ist keine Textzeile; sie wurde übergangen." + at
                      + "5 enthält Steuerzeichen und ist keine Textzeile; sie wurde übergangen." + at
                      + "6: \"1.5e400\" in Spalte 3 liegt außerhalb des Zahlenbereichs; der Punkt wurde nicht übernommen."
                      + at
                      + "7: \"nan\" in Spalte 4 ist keine Zahl; der Punkt wurde nicht übernommen." + at
                      + "8 ist unvollständig; der Punkt wurde nicht übernommen." + at
                      + "9: \"12abc\" in Spalte 3 ist keine Zahl; der Punkt wurde nicht übernommen.\n\"" + coo
                      + "\" stammt nicht aus derselben Speicherung wie \"" + wstring2string(path)
                      + "\" (eine abgebrochene Speicherung oder eine abgeschnittene Datei); bitte die Daten prüfen."});
        std::vector<unsigned int> ids;
        for (const KaPoint* point = project.GetPointList()->First(); point; point = point->NextConst())
            ids.push_back(point->GetId());
        // Only complete lines give points. A line with one bad coordinate is dropped as a whole
        // instead of being read with 0 in its place.
        EXPECT_EQ(ids, (std::vector<unsigned int>{1, 10})) << "no point made up";

        // Saved all the same: the copy kept of the file read incompletely is told.
        rig.log.clear();
        // Saving overwrites the file whose lines were not all understood, so it is first kept
        // under the name with .bak added.
        EXPECT_EQ(app.SaveProject(nullptr), 0);
        EXPECT_EQ(rig.Entries("box"), Log{"box Das Projekt wurde gespeichert.\nDie unvollständig gelesene Datei \""
                                          + coo + "\" wurde als \"" + coo + ".bak\" aufbewahrt."});
    });
}

TEST_F(AppProject, ReceivedPointsGetFreeIdsAndConflictsGoToTheUser)
{
    WithProject([&](CKaVemoApp& app, CVemoProject& project) {
        // An id of 0 asks for a new one. It is the highest id plus one, 7 + 1 = 8, although lower
        // numbers are free.
        EXPECT_EQ(app.AddReceivedPoint(KaPoint(0, 5, 5, 5)), 8u);
        KaPoint same(3, 1, 1, 1);
        same.SetName(L"gleich");
        // The same id with the same coordinates is no conflict; the existing point only takes over
        // the new name.
        EXPECT_EQ(app.AddReceivedPoint(same), 3u);
        EXPECT_EQ(project.GetPointList()->Find(3u)->GetName(), L"gleich");
        EXPECT_TRUE(rig.Entries("conflicts").empty());

        rig.services.resolve = [](KaCooListUpdateHelper& helper) {
            // Decides for the received point: the entry that could not be merged goes into the
            // list of new values, and the second step then applies that list. The order matters,
            // as the step works on what the list holds.
            helper.GetNewValueList()->Add(*helper.GetUpdateFailedList()->First());
            helper.UpdateCooStep2();
        };
        // A difference of 1 mm in z is enough to ask the user.
        EXPECT_EQ(app.AddReceivedPoint(KaPoint(7, 2, 2, 2.001)), 7u);
        EXPECT_EQ(rig.Entries("conflicts"), Log{"conflicts 1"});
        EXPECT_DOUBLE_EQ(project.GetPointList()->Find(7u)->z, 2.001);
    });
    rig.services.resolve = nullptr;

    Run(ETSLayoutPropertySheet::IdCancel, [&](CKaVemoApp& app) {
        // In an empty project numbering starts at 1.
        EXPECT_EQ(app.AddReceivedPoint(KaPoint(0, 1, 1, 1)), 1u) << "an empty project";
    });
}

} // namespace

namespace {

TEST_F(AppStartup, TheChosenLanguageSwitchesTextsAndHelpAndAMissingOneSaysWhy)
{
    // An existing port keeps the port message out of the log, so the first entries belong to the
    // language.
    rig.StoreSettings([&](KaVemoAppSettings& s) { s.portName = string2wstring(rig.port.SlavePath()); });
    ASSERT_TRUE(kaplat::Registry::SetText("Software\\Dravenko\\KASOPLANUM 10 V9", "KasoLanguage", "English"));
    Run(ETSLayoutPropertySheet::IdCancel);
    EXPECT_EQ(rig.log.front(), "help " + wstring2string(KaVemoHelp::GetRoot(KasoHelpLang::English)));
    // The K keeps out the entry "sheet destroyed", which begins with the same word.
    EXPECT_EQ(rig.Entries("sheet K"), Log{"sheet KASOPLANUM KaVemo - Total station module"});
    // Undoes the choice of the first run. Otherwise English could remain as the default, and the
    // fall back to German below would prove nothing.
    KasoHelpLang::SetDefaultLanguage(KasoHelpLang::German);

    ScopedLanguageState fresh;
    rig.log.clear();
    // No module exists for this language. The start then names the file it looked for and goes on
    // with German texts and German help.
    ASSERT_TRUE(kaplat::Registry::SetText("Software\\Dravenko\\KASOPLANUM 10 V9", "KasoLanguage", "Klingon"));
    Run(ETSLayoutPropertySheet::IdCancel);
    ASSERT_GE(rig.log.size(), 2u);
    // The message has to come first, before the help folder is set, because the language decides
    // which folder that is.
    EXPECT_TRUE(StartsWith(rig.log[0], "box Error Loading Language DLL " KAVEMO_BIN_DIR "/KaVemo_Klingon.so")) << rig.log[0];
    EXPECT_EQ(rig.log[1], Help());
    EXPECT_EQ(rig.Entries("sheet K"), Log{"sheet KASOPLANUM KaVemo - Tachymeter Modul"});
}

} // namespace
