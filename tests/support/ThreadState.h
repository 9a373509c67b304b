#pragma once
// What the kernel says a thread of this process is doing: for tests that must act while a thread blocks in a
// wait, and for tests that a waiting thread does not spin.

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

// The kernel's name for where the thread of this process sleeps, such as "poll_schedule_timeout"; "0" while it
// runs, empty when unknown.
inline std::string WaitChannel(pid_t thread)
{
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/wchan");
    std::string channel;
    std::getline(file, channel);
    return channel;
}

// True while the thread of this process sleeps in poll: a wait whose objects are all quiet. A thread whose wait
// returns at once, again and again, because an object stays ready, never does, however the machine is loaded.
// A thread blocked on a lock or in another call does not count.
inline bool ThreadSleepsInPoll(pid_t thread)
{
    const char state = KernelState("/proc/self/task/" + std::to_string(thread) + "/stat");
    return (state == 'S' || state == 'D') && WaitChannel(thread).find("poll") != std::string::npos;
}

} // namespace testsupport
