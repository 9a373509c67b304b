/*
 * Launches programs detached from the caller's session and remembers their process ids until they
 * can be reaped. Reaping happens at the next Spawn and in the destructor, so a program that ends
 * in between stays a zombie until then.
 */
#include "vemotools/ipc/KaPosixSpawner.h"

#include "core/logging/KaDebugOutput.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

extern char** environ;

KaProgramSpawner::~KaProgramSpawner() = default;

KaPosixSpawner::~KaPosixSpawner() { CollectEnded(); }

bool KaPosixSpawner::Spawn(const std::string& program, const std::vector<std::string>& arguments)
{
    CollectEnded();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0)
        return false;
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    // A new program would inherit the caller's blocked and ignored signals, so both are reset;
    // without the flags set below these attributes would have no effect.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        dbgprintf("Cannot start %s, error %d\n", program.c_str(), error);
        return false;
    }
    m_started.push_back(pid);
    return true;
}

void KaPosixSpawner::CollectEnded()
{
    // waitpid gives 0 while the program runs, which keeps its id; the id itself or an error
    // removes it.
    std::erase_if(m_started, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}
