// Locks that tell running programs apart: held while the holder lives (killed included), taken over once it
// is gone, and a project file's hold telling who holds it.

#include "app/project/CVemoProjectHold.h"
#include "app/project/KaLockFile.h"
#include "platform/NamedFileLock.h"
#include "tests/support/ScopedGlobal.h"
#include "core/util/KaTextCodec.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// A lock file held by another process, which is killed at the end.
class OtherProcess {
public:
    explicit OtherProcess(const std::string& path)
    {
        int ready[2] = {-1, -1};
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            const KaLockFile lock(path);
            const char taken = lock.GetStatus() == KaLockFile::Status::Taken ? 1 : 0;
            if (::write(ready[1], &taken, 1) != 1)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char taken = 0;
        m_holds = m_pid > 0 && ::read(ready[0], &taken, 1) == 1 && taken == 1;
        ::close(ready[0]);
    }
    ~OtherProcess() { Kill(); }
    bool Holds() const { return m_holds; }
    void Kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    bool m_holds = false;
};

TEST(LockFile, IsHeldWhileItsHolderLivesAndTakenOverWhenItIsKilled)
{
    ScopedTempFolder folder;
    const std::string path = folder.Path("kavemo.lock");
    EXPECT_FALSE(KaLockFile::IsHeld(path)) << "no file: nobody holds it";
    OtherProcess other(path);
    ASSERT_TRUE(other.Holds());
    EXPECT_TRUE(KaLockFile::IsHeld(path));
    {
        const KaLockFile mine(path);
        EXPECT_EQ(mine.GetStatus(), KaLockFile::Status::Held);
    }
    EXPECT_TRUE(std::filesystem::exists(path)) << "a lock not taken removes nothing";
    other.Kill();
    EXPECT_TRUE(std::filesystem::exists(path)) << "left by the killed holder";
    EXPECT_FALSE(KaLockFile::IsHeld(path));
    {
        KaLockFile mine(path);
        ASSERT_EQ(mine.GetStatus(), KaLockFile::Status::Taken);
        EXPECT_TRUE(mine.SetHolder("anna@buero"));
        EXPECT_EQ(KaLockFile::Holder(path), "anna@buero");
        EXPECT_EQ(KaLockFile(path).GetStatus(), KaLockFile::Status::Held) << "a second open file of this process";
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << "the holder removes its lock file";
    EXPECT_EQ(KaLockFile(folder.Path("no such folder/kavemo.lock")).GetStatus(), KaLockFile::Status::Failed);
}

// A holder that went removed the lock file and another program made it anew while this one opened it: the lock
// is taken on the file the name leads to now.
TEST(LockFile, ALockFileReplacedWhileItIsTakenIsTakenAgainByItsName)
{
    ScopedTempFolder folder;
    const std::string path = folder.Path("kavemo.lock");
    std::ofstream(path) << "left over";
    bool replaced = false;
    const testsupport::ScopedGlobal observer(&kaplat::NamedFileLock::SetOpenObserver,
                                             kaplat::NamedFileLock::OpenObserver([&](const std::string& opened) {
                                                 if (replaced || opened != path)
                                                     return;
                                                 replaced = true;
                                                 std::ofstream(folder.Path("new")) << "";
                                                 std::filesystem::rename(folder.Path("new"), path);
                                             }));
    const KaLockFile lock(path);
    EXPECT_TRUE(replaced);
    ASSERT_EQ(lock.GetStatus(), KaLockFile::Status::Taken);
    EXPECT_TRUE(KaLockFile::IsHeld(path));
}

// The program that opened a project holds its file: another one sees that and who holds it; its own hold does
// not count for itself; after the release nobody holds it.
TEST(ProjectHold, TellsAnotherProgramWhoHoldsTheProjectFile)
{
    ScopedTempFolder folder;
    const std::wstring project = string2wstring(folder.Path("Bau.vpx"));
    const std::wstring sameFile = string2wstring(folder.Path(".")) + L"/Bau.vpx";
    CVemoProjectHold mine;
    CVemoProjectHold other;
    std::wstring holder;
    ASSERT_TRUE(mine.Hold(project));
    EXPECT_FALSE(mine.IsHeldElsewhere(sameFile, holder)) << "its own hold, under another name of the file";
    ASSERT_TRUE(other.IsHeldElsewhere(project, holder));
    EXPECT_NE(holder.find(L'@'), std::wstring::npos) << wstring2string(holder);
    EXPECT_FALSE(other.Hold(project));
    EXPECT_EQ(other.HeldPath(), L"");
    EXPECT_EQ(CVemoProjectHold::LockPath(project), folder.Path(".Bau.vpx.lock"));

    mine.Hold(string2wstring(folder.Path("Keller.vpx")));
    EXPECT_FALSE(other.IsHeldElsewhere(project, holder)) << "given up for another project";
    EXPECT_TRUE(other.Hold(project));
    mine.Release();
    EXPECT_FALSE(std::filesystem::exists(folder.Path(".Keller.vpx.lock")));
}

} // namespace
