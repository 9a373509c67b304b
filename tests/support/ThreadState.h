#pragma once
// What the kernel says a thread of this process is doing: for tests that must act while a thread blocks in a
// wait.

#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace testsupport {

// The calling thread's id as the kernel numbers it.
inline pid_t ThisThreadId()
{
    return ::gettid();
}

// The state letter of a /proc stat file (R running, S sleeping, D in an uninterruptible wait, ...); 0 when the
// file cannot be read.
inline char KernelState(const std::string& statPath)
{
    std::ifstream stat(statPath);
    std::string line;
    std::getline(stat, line);
    // The name in parentheses may hold blanks and parentheses itself; the state follows the last one.
    const std::size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() ? line[end + 2] : '\0';
}

// True while the thread of this process sleeps in the kernel: it blocks in a system call such as a wait.
inline bool ThreadIsBlocked(pid_t thread)
{
    const char state = KernelState("/proc/self/task/" + std::to_string(thread) + "/stat");
    return state == 'S' || state == 'D';
}

} // namespace testsupport
