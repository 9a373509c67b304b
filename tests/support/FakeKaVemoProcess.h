#pragma once
// The stand-in main program (FakeKaVemo) as a child process of a test: started with arguments, driven through
// its stdin and watched through its stdout, one line at a time. It ends with the object.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class FakeKaVemoProcess {
public:
    static constexpr std::chrono::seconds kPatience{20};

    // Starts the program; it inherits the test's environment (XDG_RUNTIME_DIR names its socket's folder).
    explicit FakeKaVemoProcess(const std::vector<std::string>& arguments = {});
    // Ends the program: the end of its stdin, and a kill when it does not end at once.
    ~FakeKaVemoProcess();
    FakeKaVemoProcess(const FakeKaVemoProcess&) = delete;
    FakeKaVemoProcess& operator=(const FakeKaVemoProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

    // Started, and it printed "listening".
    bool WaitUntilListening() { return WaitForLine("listening"); }
    // Reads output lines until one equals line; false when the output ends or the patience runs out first.
    bool WaitForLine(const std::string& line, std::chrono::milliseconds patience = kPatience);
    // The next line of output; empty when the output ends or the patience runs out.
    std::optional<std::string> NextLine(std::chrono::milliseconds patience = kPatience);
    // Writes a command line to the program's stdin.
    bool Command(const std::string& line);
    // Waits for the program to end; its exit code, empty when it did not end in time or was killed.
    std::optional<int> WaitForExit(std::chrono::milliseconds patience = kPatience);

private:
    // Appends what the program wrote to the pending output; false at its end.
    bool ReadOutput();

    pid_t m_pid = -1;
    int m_input = -1;  // the program's stdin
    int m_output = -1; // the program's stdout
    std::string m_pending;
    bool m_outputEnded = false;
    std::optional<int> m_exitCode;
    bool m_ended = false;
};

} // namespace testsupport
