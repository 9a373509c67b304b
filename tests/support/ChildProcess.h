#pragma once
// A program run by a test as a child process: started with arguments, fed through its stdin (a pipe, or a
// terminal so that the program reads it as a person's typing) and watched through its stdout (and stderr,
// when asked), by lines or by any text. It ends with the object: the end of its input, and a kill when it
// does not end soon after.

#include "tests/support/WaitUntil.h"

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class ChildProcess {
public:
    struct Options {
        bool terminalInput = false; // stdin is a terminal without echo, not a pipe
        bool captureErrors = false; // stderr joins stdout
        // With terminalInput: the program runs in a session of its own with the terminal as its controlling
        // terminal, so that Ctrl-C or Ctrl-\ written to it signal the program and CloseInput hangs it up
        // (SIGHUP), as when a terminal window is closed.
        bool controllingTerminal = false;
    };

    // Starts program (an absolute path); it inherits the test's environment.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments, Options options);
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments)
        : ChildProcess(program, arguments, Options())
    {
    }
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

    // The next whole line of output; empty when the output ends or the patience runs out.
    std::optional<std::string> NextLine(std::chrono::milliseconds patience = kPatience);
    // Reads lines until one equals line; false when the output ends or the patience runs out first.
    bool WaitForLine(const std::string& line, std::chrono::milliseconds patience = kPatience);
    // Reads until the output not yet taken holds text, and takes it up to the text's end; NextLine goes on
    // after it. False when the output ends or the patience runs out first.
    bool WaitForText(const std::string& text, std::chrono::milliseconds patience = kPatience);
    // Everything the program wrote so far.
    const std::string& Output() const { return m_output; }

    // Writes to the program's stdin.
    bool Write(const std::string& text);
    // Ends the program's input (on a controlling terminal: hangs it up).
    void CloseInput();
    // Waits for the program to end; its exit code, empty when it did not end in time or was killed.
    std::optional<int> WaitForExit(std::chrono::milliseconds patience = kPatience);

private:
    // Waits up to the deadline for output and appends it; false at its end or when the time is up.
    bool ReadMore(std::chrono::steady_clock::time_point deadline);

    pid_t m_pid = -1;
    int m_input = -1;  // the program's stdin: a pipe's writing end or a terminal's master side
    int m_reader = -1; // the program's stdout
    std::string m_output;
    std::size_t m_taken = 0; // output handed out by NextLine and WaitForText
    bool m_outputEnded = false;
    std::optional<int> m_exitCode;
    bool m_ended = false;
};

} // namespace testsupport
