/*
 * Starts a program with posix_spawn, its stdin on a pipe or terminal and its stdout on a pipe, and
 * follows it through that output. ReadMore alone reads the pipe and appends to m_output; the
 * waiting methods search there from m_taken, the end of what was already handed out, and call
 * ReadMore when they find nothing. WaitForExit reads on to the end of the output before it
 * collects the exit status. A failed start leaves m_pid at -1.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

extern char** environ;

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// A terminal without echo: the master side for the test, the slave side's path for the program.
bool OpenTerminal(int& master, std::string& slavePath)
{
    // O_NOCTTY keeps the terminal from becoming the test's own controlling terminal. O_CLOEXEC
    // keeps the master out of the program, which would otherwise hold it open after CloseInput. On
    // a later failure the master stays in the caller's variable, m_input, and is closed with the
    // object.
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[PATH_MAX] = {};
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0)
        return false;
    slavePath = name;
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0)
        return false;
    termios settings{};
    // Echo would send the test's input back to the master side, which nothing here reads. The
    // flags are cleared only after tcgetattr has filled the settings.
    const bool quiet = ::tcgetattr(slave, &settings) == 0 &&
                       ((settings.c_lflag &= ~tcflag_t(ECHO | ECHONL)), ::tcsetattr(slave, TCSANOW, &settings) == 0);
    ::close(slave);
    return quiet;
}

} // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments, Options options)
{
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    int input[2] = {-1, -1};
    std::string slavePath;
    bool ready = false;
    if (options.terminalInput) {
        ready = OpenTerminal(m_input, slavePath);
        // The new session's leader opens the terminal after setsid, which makes it the controlling terminal.
        const bool controlling = options.controllingTerminal;
        if (controlling)
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        if (ready)
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, slavePath.c_str(),
                                             controlling ? O_RDWR : O_RDWR | O_NOCTTY, 0);
    } else if (::pipe2(input, O_CLOEXEC) == 0) {
        ready = true;
        m_input = input[1];
        // dup2 clears close-on-exec on the copy alone, so the pipe's original descriptors vanish
        // at exec. If the program kept the writing end of its own stdin, it would never see the
        // end of its input.
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    }
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    if (options.captureErrors)
        posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);

    // argv points into these strings, so words must be complete before the pointers are taken and
    // stay unchanged until the spawn.
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // posix_spawn returns an error number and may leave the pid unspecified on failure, hence the
    // reset that Started relies on.
    if (!ready || posix_spawn(&m_pid, program.c_str(), &actions, &attributes, argv.data(), environ) != 0)
        m_pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The program has its own copies by now. While the test held output[1] open, reading would
    // never reach the end of the output.
    if (input[0] >= 0)
        ::close(input[0]);
    ::close(output[1]);
    m_reader = output[0];
}

ChildProcess::~ChildProcess()
{
    // Comes before the wait, so that a program reading its stdin to the end can finish by itself.
    CloseInput();
    if (m_pid > 0 && !m_ended && !WaitForExit(kPatience)) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_reader >= 0)
        ::close(m_reader);
}

bool ChildProcess::ReadMore(Clock::time_point deadline)
{
    for (;;) {
        // Worked out anew each round, so an interrupted poll does not extend the deadline. The
        // cast drops fractions: with 0.9 ms left it gives 0 and the time counts as up.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (m_reader < 0 || m_outputEnded || left <= 0)
            return false;
        pollfd ready{m_reader, POLLIN, 0};
        const int n = ::poll(&ready, 1, static_cast<int>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        char buffer[4096];
        ssize_t got;
        do {
            got = ::read(m_reader, buffer, sizeof buffer);
        } while (got < 0 && errno == EINTR);
        // The end of the pipe and a read error both end the output for good. Callers tell this
        // from a timeout, which also returns false, by m_outputEnded.
        if (got <= 0) {
            m_outputEnded = true;
            return false;
        }
        m_output.append(buffer, static_cast<std::size_t>(got));
        return true;
    }
}

std::optional<std::string> ChildProcess::NextLine(std::chrono::milliseconds patience)
{
    const Clock::time_point deadline = Clock::now() + patience;
    for (;;) {
        // Looks at buffered output before the clock, so a line already read is returned even with
        // no patience left. With "ab\ncd" it returns "ab" and sets m_taken to 3; "cd" waits for
        // its newline and is never returned without one.
        const std::size_t end = m_output.find('\n', m_taken);
        if (end != std::string::npos) {
            std::string line = m_output.substr(m_taken, end - m_taken);
            m_taken = end + 1;
            return line;
        }
        if (!ReadMore(deadline))
            return std::nullopt;
    }
}

bool ChildProcess::WaitForLine(const std::string& line, std::chrono::milliseconds patience)
{
    const Clock::time_point deadline = Clock::now() + patience;
    // Passes on only the time that remains, so the patience covers the whole search. Lines that do
    // not match are taken too, and a later NextLine will not see them.
    while (const std::optional<std::string> next =
               NextLine(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()))) {
        if (*next == line)
            return true;
    }
    return false;
}

bool ChildProcess::WaitForText(const std::string& text, std::chrono::milliseconds patience)
{
    const Clock::time_point deadline = Clock::now() + patience;
    for (;;) {
        // Searches again from m_taken after each read, which finds a text split between two reads,
        // such as "rea" and "dy". On failure m_taken stays, so nothing is taken.
        const std::size_t at = m_output.find(text, m_taken);
        if (at != std::string::npos) {
            m_taken = at + text.size();
            return true;
        }
        if (!ReadMore(deadline))
            return false;
    }
}

bool ChildProcess::Write(const std::string& text)
{
    std::size_t written = 0;
    while (m_input >= 0 && written < text.size()) {
        // A write may accept only part of the text, so the loop continues from what was written.
        // After a false result the program may therefore have received the beginning.
        const ssize_t n = ::write(m_input, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return m_input >= 0;
}

void ChildProcess::CloseInput()
{
    if (m_input >= 0)
        ::close(m_input);
    // Makes a second call harmless and lets Write report false from then on.
    m_input = -1;
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds patience)
{
    // A child can be waited for only once, so later calls answer from the stored result.
    if (m_ended)
        return m_exitCode;
    if (m_pid <= 0)
        return std::nullopt;
    // The program's stdout ends when the program does.
    const Clock::time_point deadline = Clock::now() + patience;
    // Reading on also keeps the program from blocking on a full pipe, which would stop it from
    // ever ending. ReadMore's false means a timeout only while m_outputEnded is unset.
    while (!m_outputEnded) {
        if (!ReadMore(deadline) && !m_outputEnded)
            return std::nullopt;
    }
    int status = 0;
    if (::waitpid(m_pid, &status, 0) != m_pid)
        return std::nullopt;
    m_ended = true;
    if (WIFEXITED(status))
        m_exitCode = WEXITSTATUS(status);
    return m_exitCode;
}

} // namespace testsupport
