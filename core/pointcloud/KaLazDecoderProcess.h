#pragma once
// The LAZ decoder: laz-perf (npm package) run by our script KaLazDecoder.js on Node.js in a child process,
// started without a shell. It writes the decompressed point records of a LAZ file to a pipe: a 16-byte
// preamble ("KLZ1", record length, point count), then the records. One thread uses it.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

class KaLazDecoderProcess {
public:
    enum class StartResult {
        Started,
        NodeMissing,
        LazPerfMissing,
        Failed,
    };

    KaLazDecoderProcess() = default;
    // Ends a child that still runs.
    ~KaLazDecoderProcess();
    KaLazDecoderProcess(const KaLazDecoderProcess&) = delete;
    KaLazDecoderProcess& operator=(const KaLazDecoderProcess&) = delete;

    // Starts the decoder on the file (native path). What went wrong is in Messages.
    StartResult Start(const std::string& lazPath);
    // Up to size bytes of the decoder's output; 0 at its end.
    std::size_t Read(unsigned char* buffer, std::size_t size);
    // Waits for the decoder to end; true when it ended with exit code 0.
    bool Finish();
    // What the decoder wrote to its error output, or why it could not start.
    const std::string& Messages() const { return m_messages; }

    // The folder that holds the npm package laz-perf: $KAVEMO_NODE_MODULES, else the one the build set up.
    static std::string ModulesFolder();
    // The script, beside the core library.
    static std::string ScriptPath();

private:
    void CloseOutput();
    void DrainErrors();
    void Stop();

    pid_t m_pid = -1;
    int m_output = -1;
    int m_errors = -1;
    std::string m_messages;
};
