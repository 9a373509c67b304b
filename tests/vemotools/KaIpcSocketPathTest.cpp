/*
 * Checks where the socket's folder is placed and which existing folders are refused for it. The
 * tests steer the choice through XDG_RUNTIME_DIR and TMPDIR, set up files, links and folders with
 * chosen owners and modes, and then compare the returned path and the mode left on disk. A refused
 * entry has to keep its mode. Cases with a folder of another user need root and are skipped
 * otherwise.
 */
#include "platform/TempFolder.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedTempFolder.h"
#include "vemotools/ipc/KaIpcSocketPath.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

// Uses lstat, so a symbolic link reports itself and not its target. A path that can't be read
// gives 0, which matches none of the modes expected here.
mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

TEST(KaIpcSocketPath, TheFolderIsInTheRuntimeFolderWhenThatIsAnAbsolutePath)
{
    // The name is appended without a separator, so TempFolder::Path() has to end in a slash. The
    // user id keeps the fallback folders of different users apart.
    const std::string fallback = kaplat::TempFolder::Path() + "kavemo-" + std::to_string(::geteuid());
    struct Case {
        const char* runtime;
        std::string folder;
    };
    const Case cases[] = {
        {"/run/user/1000", "/run/user/1000/kavemo"},
        {"run/user/1000", fallback},
        {"", fallback},
    };
    for (const Case& c : cases) {
        ScopedEnvironment runtime("XDG_RUNTIME_DIR", c.runtime);
        EXPECT_EQ(KaIpcSocketPath::Folder(), c.folder) << c.runtime;
        EXPECT_EQ(KaIpcSocketPath::Default(), c.folder + "/ipc.sock") << c.runtime;
    }
}

TEST(KaIpcSocketPath, PreparingMakesThePrivateFolderAndRefusesOneOpenToOthers)
{
    ScopedTempFolder temp;
    const std::string made = temp.Path("made");
    ASSERT_TRUE(KaIpcSocketPath::PrepareFolder(made));
    EXPECT_EQ(ModeOf(made) & 0777, 0700u);
    EXPECT_TRUE(KaIpcSocketPath::IsPrivateFolder(made));

    // Others may have put files there already.
    const std::string open = temp.Path("open");
    ASSERT_EQ(::mkdir(open.c_str(), 0755), 0);
    // mkdir filters its mode through the umask; chmod sets exactly 0755, whatever the umask of the
    // test run is.
    ASSERT_EQ(::chmod(open.c_str(), 0755), 0);
    EXPECT_FALSE(KaIpcSocketPath::IsPrivateFolder(open));
    EXPECT_FALSE(KaIpcSocketPath::PrepareFolder(open));
    EXPECT_EQ(ModeOf(open) & 0777, 0755u);
}

// On a shared temporary folder another user, or a folder open to others, may hold the name first: both programs
// pass over it to the same private folder; when every name is taken there is none.
TEST(KaIpcSocketPath, ANameTakenByAnotherUserOrOpenToOthersIsPassedOver)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to give a folder to another user";
    ScopedTempFolder temp;
    ScopedEnvironment runtime("XDG_RUNTIME_DIR", "");
    ScopedEnvironment tmp("TMPDIR", temp.Path().c_str());
    const std::string first = kaplat::TempFolder::Path() + "kavemo-" + std::to_string(::geteuid());
    ASSERT_EQ(KaIpcSocketPath::FirstName(), first);
    // The first name has the right mode but the wrong owner, the second the right owner but the
    // wrong mode. The sticky bit of 01777 does not make up for access by others, so the search has
    // to reach "-3".
    ASSERT_EQ(::mkdir(first.c_str(), 0700), 0);
    ASSERT_EQ(::chown(first.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::mkdir((first + "-2").c_str(), 0777), 0);
    ASSERT_EQ(::chmod((first + "-2").c_str(), 01777), 0);

    EXPECT_EQ(KaIpcSocketPath::Folder(), first + "-3"); // the plug-in looks there before it is made
    EXPECT_EQ(KaIpcSocketPath::MakeFolder(), first + "-3");
    EXPECT_TRUE(KaIpcSocketPath::IsPrivateFolder(first + "-3"));
    EXPECT_EQ(KaIpcSocketPath::Default(), first + "-3/ipc.sock");
    EXPECT_EQ(ModeOf(first + "-2") & 07777, 01777u);

    ASSERT_EQ(::chown((first + "-3").c_str(), 65534, 65534), 0);
    // With "-3" given away too, links take the remaining names up to "-16", the last one tried.
    // They lead to an existing folder, yet a link counts as taken.
    for (int n = 4; n <= 16; ++n)
        ASSERT_EQ(::symlink(temp.Path().c_str(), (first + "-" + std::to_string(n)).c_str()), 0);
    EXPECT_EQ(KaIpcSocketPath::Folder(), "");
    EXPECT_EQ(KaIpcSocketPath::MakeFolder(), "");
    EXPECT_EQ(KaIpcSocketPath::Default(), "");
}

TEST(KaIpcSocketPath, ALinkAFileOrAFolderOfAnotherUserIsRefusedAndLeftAsItIs)
{
    ScopedTempFolder temp;
    const std::string target = temp.Path("target");
    // The target itself has mode 0700 and belongs to the caller, so only the link in front of it
    // can be the reason for the refusal.
    ASSERT_EQ(::mkdir(target.c_str(), 0700), 0);
    const std::string link = temp.Path("link");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    const std::string file = temp.Path("file");
    std::ofstream(file) << "x";
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);

    EXPECT_FALSE(KaIpcSocketPath::PrepareFolder(link));
    EXPECT_TRUE(S_ISLNK(ModeOf(link)));
    EXPECT_FALSE(KaIpcSocketPath::PrepareFolder(file));
    EXPECT_EQ(ModeOf(file) & 0777, 0644u);

    // Placed after the link and file checks, so that these still run without root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to give a folder to another user";
    const std::string foreign = temp.Path("foreign");
    ASSERT_EQ(::mkdir(foreign.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(foreign.c_str(), 0755), 0);
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(KaIpcSocketPath::PrepareFolder(foreign));
    EXPECT_FALSE(KaIpcSocketPath::IsPrivateFolder(foreign));
    EXPECT_EQ(ModeOf(foreign) & 0777, 0755u);
}

} // namespace
