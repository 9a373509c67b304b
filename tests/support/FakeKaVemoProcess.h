#pragma once
// The stand-in main program (FakeKaVemo) as a child process of a test: started with arguments, driven through
// its stdin and watched through its stdout, one line at a time. It ends with the object.

#include "tests/support/ChildProcess.h"

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class FakeKaVemoProcess {
public:
    // Starts the program; it inherits the test's environment (XDG_RUNTIME_DIR names its socket's folder).
    explicit FakeKaVemoProcess(const std::vector<std::string>& arguments = {});

    bool Started() const { return m_process.Started(); }
    pid_t Pid() const { return m_process.Pid(); }

    // Started, and it printed "listening".
    bool WaitUntilListening() { return WaitForLine("listening"); }
    // Reads output lines until one equals line; false when the output ends or the patience runs out first.
    bool WaitForLine(const std::string& line, std::chrono::milliseconds patience = kPatience)
    {
        return m_process.WaitForLine(line, patience);
    }
    // The next line of output; empty when the output ends or the patience runs out.
    std::optional<std::string> NextLine(std::chrono::milliseconds patience = kPatience)
    {
        return m_process.NextLine(patience);
    }
    // Writes a command line to the program's stdin.
    bool Command(const std::string& line) { return m_process.Write(line + "\n"); }
    // Waits for the program to end; its exit code, empty when it did not end in time or was killed.
    std::optional<int> WaitForExit(std::chrono::milliseconds patience = kPatience)
    {
        return m_process.WaitForExit(patience);
    }

    // The path of the program.
    static std::string Program();

private:
    ChildProcess m_process;
};

} // namespace testsupport
