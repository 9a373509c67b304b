#include "platform/AsideFile.h"

#include "tests/support/FailedFolderSync.h"
#include "tests/support/KilledSave.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

std::string Read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void Put(const std::string& path, const std::string& text, mode_t mode)
{
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), mode);
}

mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

std::set<std::string> Names(const ScopedTempFolder& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.insert(entry.path().filename().string());
    return names;
}

bool Save(const std::string& target, const std::string& text, mode_t newFileMode = 0666)
{
    kaplat::AsideFile file(target, newFileMode);
    return file.Write(text.data(), text.size()) && file.Commit();
}

// The mode a new file gets from the process's umask.
mode_t Masked(mode_t mode)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mode & ~mask;
}

TEST(AsideFile, TheNewFileKeepsTheTargetsModeAndANewTargetGetsTheModeAsked)
{
    struct Case {
        const char* name;
        bool exists;
        mode_t mode;        // of the old file, or asked for a new one
        mode_t expected;
    };
    const Case cases[] = {
        {"group may read", true, 0640, 0640},
        {"owner only", true, 0600, 0600},
        {"read only", true, 0444, 0444},
        {"executable", true, 0755, 0755},
        {"everyone writes", true, 0666, 0666},
        {"new, private", false, 0600, Masked(0600)},
        {"new, default", false, 0666, Masked(0666)},
    };
    ScopedTempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = folder.Path(c.name);
        if (c.exists)
            Put(target, "old", c.mode);
        ASSERT_TRUE(Save(target, "new", c.exists ? 0666 : c.mode));
        EXPECT_EQ(Read(target), "new");
        EXPECT_EQ(ModeOf(target), c.expected);
    }
}

TEST(AsideFile, AFailingStepLeavesTheOldFileAndSaysWhich)
{
    using Step = kaplat::AsideFile::Step;
    struct Case {
        const char* name;
        std::string target;
        std::size_t sizeLimit; // bytes a file may grow to; 0 for no limit
        Step step;
        int errorNumber;
        const char* words; // what Error begins with
    };
    ScopedTempFolder folder;
    std::filesystem::create_directory(folder.Path("Ordner"));
    Put(folder.Path("voll"), "old", 0640);
    const Case cases[] = {
        {"missing folder", folder.Path("fehlt/datei"), 0, Step::Create, ENOENT, "create"},
        {"folder in the way", folder.Path("Ordner"), 0, Step::Rename, EISDIR, "rename"},
        {"disk full", folder.Path("voll"), 4, Step::Write, EFBIG, "write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::set<std::string> before = Names(folder);
        std::string error;
        {
            const ScopedFileSizeLimit limit(c.sizeLimit ? c.sizeLimit : RLIM_INFINITY);
            kaplat::AsideFile file(c.target);
            const std::string text(64, 'x');
            file.Write(text.data(), text.size());
            EXPECT_FALSE(file.Commit());
            EXPECT_FALSE(file.Replaced());
            EXPECT_EQ(file.FailedStep(), c.step);
            EXPECT_EQ(file.ErrorNumber(), c.errorNumber);
            error = file.Error();
        }
        EXPECT_EQ(error.rfind(c.words, 0), 0u) << error;
        EXPECT_NE(error.find(std::strerror(c.errorNumber)), std::string::npos) << "with the system's reason: " << error;
        EXPECT_EQ(Names(folder), before) << "no new file is left";
    }
    EXPECT_EQ(Read(folder.Path("voll")), "old");
    EXPECT_EQ(ModeOf(folder.Path("voll")), 0640u);
}

// A folder sync that fails after the rename leaves the new file in place and says so.
TEST(AsideFile, AFailedFolderSyncLeavesTheNewFileInPlaceAndSaysSo)
{
    ScopedTempFolder folder;
    Put(folder.Path("ziel"), "old", 0644);
    kaplat::AsideFile file(folder.Path("ziel"));
    file.Write("new", 3);
    {
        FailedFolderSync failed("ziel");
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(failed.Refused(), 1);
    }
    EXPECT_TRUE(file.Replaced());
    EXPECT_EQ(file.FailedStep(), kaplat::AsideFile::Step::SyncFolder);
    EXPECT_EQ(file.ErrorNumber(), EMFILE);
    EXPECT_EQ(Read(folder.Path("ziel")), "new");
    EXPECT_EQ(Names(folder), (std::set<std::string>{"ziel"}));
}

TEST(AsideFile, KilledAtAnyStepTheTargetIsTheOldOrTheNewFileAndTheNextSaveClearsUp)
{
    ScopedTempFolder folder;
    const std::string target = folder.Path("liste.txt");
    const std::string before(100000, 'a');
    const std::string after(120000, 'b');
    for (std::size_t step = 0;; ++step) {
        Put(target, before, 0640);
        const testsupport::KilledSave killed =
            testsupport::KillSaveBeforeStep([&] { Save(target, after); }, step);
        if (!killed.killed) {
            EXPECT_EQ(killed.where, "") << "the save ends";
            EXPECT_EQ(Read(target), after);
            break;
        }
        SCOPED_TRACE(killed.where);
        const std::string now = Read(target);
        EXPECT_TRUE(now == before || now == after) << now.size() << " bytes";
        EXPECT_EQ(ModeOf(target), 0640u);

        ASSERT_TRUE(Save(target, "next"));
        EXPECT_EQ(Names(folder), std::set<std::string>{"liste.txt"}) << "the killed save's file is gone";
    }
}

TEST(AsideFile, ASaveInProgressKeepsItsFileWhenAnotherSaveClearsUp)
{
    ScopedTempFolder folder;
    const std::string target = folder.Path("a.txt");
    Put(target, "old", 0600);
    kaplat::AsideFile running(target);
    ASSERT_TRUE(running.Write("first", 5));
    ASSERT_TRUE(running.Finish());
    ASSERT_TRUE(Save(target, "second"));
    const std::set<std::string> names = Names(folder);
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const std::string& name) { return name.starts_with("a.txt.~"); }))
        << "the running save's file stays";
    EXPECT_TRUE(running.Commit());
    EXPECT_EQ(Read(target), "first");
    EXPECT_EQ(Names(folder), std::set<std::string>{"a.txt"});
}

TEST(AsideFile, ALinkedTargetIsWrittenWhereTheLinkPoints)
{
    ScopedTempFolder folder;
    std::filesystem::create_directory(folder.Path("daten"));
    Put(folder.Path("daten/echt.txt"), "old", 0640);
    std::filesystem::create_symlink("daten/echt.txt", folder.Path("verweis.txt"));
    ASSERT_TRUE(Save(folder.Path("verweis.txt"), "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("verweis.txt")));
    EXPECT_EQ(Read(folder.Path("daten/echt.txt")), "new");
    EXPECT_EQ(ModeOf(folder.Path("daten/echt.txt")), 0640u);
}

} // namespace
