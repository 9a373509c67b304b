#include "platform/NamedFileLock.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <string>

namespace {

using kaplat::NamedFileLock;
using State = NamedFileLock::State;

TEST(NamedFileLock, AHeldLockIsBusyForEveryOtherOpenFileUntilItsHolderLetsItGo)
{
    ScopedTempFolder folder;
    const std::string path = folder.Path("a.lock");
    NamedFileLock first(path, O_RDWR | O_CREAT);
    ASSERT_EQ(first.GetState(), State::Held);
    EXPECT_GE(first.Descriptor(), 0);

    const NamedFileLock second(path, O_RDWR);
    EXPECT_EQ(second.GetState(), State::Busy);
    EXPECT_EQ(second.Error(), EWOULDBLOCK);
    EXPECT_EQ(second.Descriptor(), -1);

    first.Reset();
    EXPECT_EQ(NamedFileLock(path, O_RDWR).GetState(), State::Held);
    EXPECT_EQ(NamedFileLock(folder.Path("missing"), O_RDWR).GetState(), State::CannotOpen);
}

// The lock goes with the process that held it, also when it is killed.
TEST(NamedFileLock, AKilledHolderLeavesTheLockFree)
{
    ScopedTempFolder folder;
    const std::string path = folder.Path("a.lock");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        NamedFileLock held(path, O_RDWR | O_CREAT);
        const char state = held.IsHeld() ? 'H' : 'N';
        if (::write(ready[1], &state, 1) != 1)
            ::_exit(2);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char state = 0;
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(state, 'H');
    EXPECT_EQ(NamedFileLock(path, O_RDWR).GetState(), State::Busy);

    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(NamedFileLock(path, O_RDWR).GetState(), State::Held);
}

// A holder that goes removes its lock file, and another may make it anew: a lock got on a file that lost the name
// between opening and locking is no lock on the name.
TEST(NamedFileLock, ALockOnAFileThatLostItsNameMeanwhileIsMoved)
{
    ScopedTempFolder folder;
    const std::string path = folder.Path("a.lock");
    const std::string other = folder.Path("other");
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        State state;
    };
    const Case cases[] = {
        {"nothing happens", [] {}, State::Held},
        {"another file is renamed over the name", [&] {
             std::ofstream(other) << "new";
             ASSERT_EQ(::rename(other.c_str(), path.c_str()), 0);
         }, State::Moved},
        {"the name is removed", [&] { ASSERT_EQ(::unlink(path.c_str()), 0); }, State::Moved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(path) << "old";
        const NamedFileLock::OpenObserver meanwhile = [&](const std::string&) { c.meanwhile(); };
        const testsupport::ScopedGlobal observer(&NamedFileLock::SetOpenObserver, meanwhile);
        const NamedFileLock lock(path, O_RDWR);
        EXPECT_EQ(lock.GetState(), c.state);
        EXPECT_EQ(lock.IsHeld(), c.state == State::Held);
        ::unlink(path.c_str());
    }
}

} // namespace
