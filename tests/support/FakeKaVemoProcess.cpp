/*
 * Runs a child program over two pipes, one feeding its stdin and one carrying its stdout. The
 * constructor spawns it, Command writes to it, and NextLine and WaitForExit take its output
 * through ReadOutput, which gathers raw bytes in m_pending. NextLine cuts lines from that buffer,
 * so output read while waiting for the exit can still be fetched afterwards. The destructor closes
 * the child's stdin first and kills it only if it does not end within five seconds.
 */
#include "tests/support/FakeKaVemoProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

FakeKaVemoProcess::FakeKaVemoProcess(const std::vector<std::string>& arguments)
{
    int input[2];
    int output[2];
    // Close-on-exec keeps the test's own pipe ends out of the child, while the copies made by dup2
    // lose the flag and survive. A child holding the write end of its own stdin would never see
    // the end of input.
    if (::pipe2(input, O_CLOEXEC) != 0)
        return;
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);

    std::vector<std::string> words{KAVEMO_FAKE_MAIN};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The pointers lead into the strings of words, so words must be complete before the first one
    // is taken.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, KAVEMO_FAKE_MAIN, &actions, nullptr, argv.data(), environ) != 0)
        m_pid = -1;
    // The child's ends are given up here too: while the parent held output[1], reading would never
    // report the end of output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    m_input = input[1];
    m_output = output[0];
}

FakeKaVemoProcess::~FakeKaVemoProcess()
{
    if (m_input >= 0)
        ::close(m_input);
    m_input = -1;
    if (m_pid > 0 && !m_ended && !WaitForExit(std::chrono::seconds(5))) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_output >= 0)
        ::close(m_output);
}

std::optional<std::string> FakeKaVemoProcess::NextLine(std::chrono::milliseconds patience)
{
    const Clock::time_point deadline = Clock::now() + patience;
    for (;;) {
        // The buffer is searched before the deadline is tested, so a line already read is returned
        // even with no patience left.
        const std::size_t end = m_pending.find('\n');
        if (end != std::string::npos) {
            std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (m_output < 0 || m_outputEnded || left <= 0)
            return std::nullopt;
        pollfd ready{m_output, POLLIN, 0};
        const int n = ::poll(&ready, 1, static_cast<int>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || !ReadOutput())
            return std::nullopt;
    }
}

bool FakeKaVemoProcess::WaitForLine(const std::string& line, std::chrono::milliseconds patience)
{
    const Clock::time_point deadline = Clock::now() + patience;
    // Each call gets only what remains of the one deadline; lines that do not match are consumed.
    while (const std::optional<std::string> next =
               NextLine(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()))) {
        if (*next == line)
            return true;
    }
    return false;
}

bool FakeKaVemoProcess::Command(const std::string& line)
{
    const std::string text = line + "\n";
    return m_input >= 0 && ::write(m_input, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::optional<int> FakeKaVemoProcess::WaitForExit(std::chrono::milliseconds patience)
{
    if (m_ended)
        return m_exitCode;
    if (m_pid <= 0)
        return std::nullopt;
    // The program's stdout ends when the program does.
    const Clock::time_point deadline = Clock::now() + patience;
    // Reading while waiting keeps a child with much output from blocking on a full pipe.
    while (m_output >= 0 && !m_outputEnded) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return std::nullopt;
        pollfd ready{m_output, POLLIN, 0};
        const int n = ::poll(&ready, 1, static_cast<int>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        ReadOutput();
    }
    int status = 0;
    if (::waitpid(m_pid, &status, 0) != m_pid)
        return std::nullopt;
    // A child can be reaped only once, so later calls and the destructor rely on this flag.
    m_ended = true;
    if (WIFEXITED(status))
        m_exitCode = WEXITSTATUS(status);
    return m_exitCode;
}

bool FakeKaVemoProcess::ReadOutput()
{
    char buffer[4096];
    ssize_t got;
    do {
        got = ::read(m_output, buffer, sizeof buffer);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        m_outputEnded = true;
        return false;
    }
    m_pending.append(buffer, static_cast<std::size_t>(got));
    return true;
}

} // namespace testsupport
