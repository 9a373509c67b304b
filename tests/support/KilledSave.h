#pragma once
// Runs a save in a child process that is killed with SIGKILL just before a chosen step of its file writing
// (see kaplat::AsideFile::Step), so that a test can look at what each interruption leaves on the disk.

#include "platform/AsideFile.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <string>

namespace testsupport {

inline const char* StepName(kaplat::AsideFile::Step step)
{
    using Step = kaplat::AsideFile::Step;
    switch (step) {
    case Step::Create:
        return "create";
    case Step::Write:
        return "write";
    case Step::Sync:
        return "sync";
    case Step::Close:
        return "close";
    case Step::Rename:
        return "rename";
    case Step::SyncFolder:
        return "sync folder";
    }
    return "?";
}

struct KilledSave {
    // False when the save came to its end before the step.
    bool killed = false;
    // The step and its target, as "rename /tmp/x/Bau.COO".
    std::string where;
};

// Forks; the child runs save and is killed before the writing step with the index step (0 the first) or
// ends with exit code 0 after the save. The child takes no other exit.
inline KilledSave KillSaveBeforeStep(const std::function<void()>& save, std::size_t step)
{
    KilledSave result;
    int report[2];
    if (::pipe(report) != 0) {
        result.where = "no pipe";
        return result;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        std::size_t seen = 0;
        kaplat::AsideFile::SetStepObserver([&](kaplat::AsideFile::Step at, const std::string& target) {
            if (seen++ != step)
                return;
            const std::string where = std::string(StepName(at)) + " " + target;
            if (::write(report[1], where.data(), where.size()) < 0)
                ::_exit(3);
            ::raise(SIGKILL);
        });
        save();
        ::_exit(0);
    }
    ::close(report[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            result.where.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    ::close(report[0]);
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.killed = child > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (child > 0 && !result.killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        result.where = "the save ended otherwise: status " + std::to_string(status);
    return result;
}

} // namespace testsupport
