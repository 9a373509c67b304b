#pragma once
// Runs a shell command for a test that checks its output with a program outside the project.

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <utility>

// The command's standard output and its exit status (-1 when it could not be run or did not exit).
inline std::pair<std::string, int> RunCommand(const std::string& command)
{
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {std::string(), -1};
    std::string output;
    char chunk[4096];
    std::size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.append(chunk, count);
    const int status = ::pclose(pipe);
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}
