#pragma once
// The LAZ decoder: laz-perf (npm package) run by our script KaLazDecoder.js on Node.js in a child process,
// started without a shell. It takes a job (the file's header and LASzip record, and the stretches of compressed
// points to decode, "tasks") on its standard input and decodes the tasks on all processors; this class hands
// their point records on in task order, as frames. A task given a chunk table of its own is checked: it ends
// whole only where its chunks end exactly where its bytes end. One thread uses it.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class KaLazDecoderProcess {
public:
    enum class StartResult {
        Started,
        NodeMissing,
        LazPerfMissing,
        Failed,
    };

    enum class Mode : std::uint32_t {
        // Decoded until its points or its bytes end.
        Plain = 0,
        // Checked by its chunk table (table).
        Checked = 1,
        // One chunk coded point by point whose number of points (at most points) is not known: ends Whole with
        // the count at which the chunk ends exactly where its bytes end, the records beyond it to be dropped, or
        // Misfit when there is none.
        Seek = 2,
        // One layered chunk: decoded until its points are done or one of its layers' bytes ends (Short).
        Layers = 3,
    };

    // A stretch of compressed points: one chunk, or chunks of pointsPerChunk points one after the other.
    struct Task {
        std::uint64_t offset = 0;
        std::uint64_t bytes = 0;
        // Points to decode, unless the bytes end before.
        std::uint64_t points = 0;
        std::uint32_t pointsPerChunk = 0;
        Mode mode = Mode::Plain;
        // Empty, or the chunk table (KaLazChunkTableEncoder) of a checked task: its chunks with their points,
        // then a chunk of one point, which the decoder appends after the task's bytes.
        std::string table;
    };

    struct Job {
        // The file's header, announcing one variable length record, and its LASzip record.
        std::string prefix;
        std::uint32_t recordLength = 0;
        // Where the prefix holds the chunk size and the number of points, and that number's bytes (4 or 8).
        std::uint32_t chunkSizeAt = 0;
        std::uint32_t countAt = 0;
        std::uint32_t countBytes = 4;
        // Layers of a layered chunk; 0 where the points are coded one by one.
        std::uint32_t layers = 0;
        std::vector<Task> tasks;
    };

    enum class FrameKind : std::uint32_t {
        // points records of the task.
        Records = 1,
        // The task's points were all decoded (points of them).
        Whole = 2,
        // The task's bytes ended after points of its points.
        Short = 3,
        // A checked task's points were all decoded, but its chunks did not end where its bytes end.
        Misfit = 4,
    };

    struct Frame {
        std::uint32_t task = 0;
        FrameKind kind = FrameKind::Records;
        std::uint32_t points = 0;
        // Records frames: points records of the job's record length; valid until the next call of Next.
        const unsigned char* records = nullptr;
    };

    KaLazDecoderProcess() = default;
    // Ends a child that still runs.
    ~KaLazDecoderProcess();
    KaLazDecoderProcess(const KaLazDecoderProcess&) = delete;
    KaLazDecoderProcess& operator=(const KaLazDecoderProcess&) = delete;

    // Starts the decoder on the file (native path) with the job. What went wrong is in Messages.
    StartResult Start(const std::string& lazPath, const Job& job);
    // The next frame; false at the end of the output, or when it is not what the decoder writes (Messages).
    bool Next(Frame& frame);
    // Waits for the decoder to end; true when it ended with exit code 0.
    bool Finish();
    // Ends the decoder at once, when its output is no longer wanted.
    void Stop();
    // What the decoder wrote to its error output, or what went wrong.
    const std::string& Messages() const { return m_messages; }

    // The folder that holds the npm package laz-perf: $KAVEMO_NODE_MODULES, else the one the build set up.
    static std::string ModulesFolder();
    // The script, beside the core library.
    static std::string ScriptPath();

private:
    // Reads until the buffer holds n bytes from m_used on; false at the end of the output.
    bool Fill(std::size_t n);
    std::size_t Read(unsigned char* buffer, std::size_t size);
    void CloseOutput();
    void DrainErrors();

    pid_t m_pid = -1;
    int m_output = -1;
    int m_errors = -1;
    std::string m_messages;
    std::uint32_t m_recordLength = 0;
    bool m_preamble = false;
    std::vector<unsigned char> m_buffer;
    std::size_t m_used = 0;
    std::size_t m_held = 0;
};
