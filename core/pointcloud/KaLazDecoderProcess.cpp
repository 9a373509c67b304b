/*
 * Runs a Node.js child on a job and takes its framed answer apart. Start writes the job into a
 * memory file that becomes the child's standard input and keeps the read ends of two pipes. Next
 * cuts frames out of m_buffer, which Fill tops up through Read; m_used and m_held mark the bytes
 * not yet consumed. After Start, call Next until it returns false, then Finish for the exit
 * status, or Stop to drop the child early.
 */
#include "core/pointcloud/KaLazDecoderProcess.h"

#include "core/container/KaLittleEndian.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace laz_process {
namespace {

// Checked before a piece is appended, not after: a piece of up to 4096 bytes goes in whole while
// the text is shorter than this.
constexpr std::size_t kMaxMessages = 16 * 1024;
constexpr int kPipeSize = 1 << 20;
constexpr std::size_t kReadPiece = 1 << 20;
constexpr char kJobTag[4] = {'K', 'L', 'J', '4'};
constexpr char kOutputTag[4] = {'K', 'L', 'Z', '3'};
// The four-byte tag, then the record length as a 32-bit number.
constexpr std::size_t kPreambleSize = 8;
// Task, kind and points, 32 bits each.
constexpr std::size_t kFrameSize = 12;
// The script sends at most this many records a frame.
constexpr std::uint32_t kMaxFramePoints = 65536;

bool IsFile(const std::string& path)
{
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Resetting to -1 makes a second call harmless, so the closing paths may overlap.
void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Closes the job file and both ends of the pipes on leaving, unless released.
struct Pipes {
    int job = -1;
    int output[2] = {-1, -1};
    int errors[2] = {-1, -1};
    ~Pipes()
    {
        for (int* fd : {&job, &output[0], &output[1], &errors[0], &errors[1]})
            CloseFd(*fd);
    }
};

// The value's type decides the width written, so another type for a field of Job or Task changes
// the format the script reads.
template <KaRecordNumber T>
void Put(std::string& bytes, T value)
{
    const auto le = KaToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(le.data()), le.size());
}

// The order of the calls is the format, without padding; prefix and table each follow their 32-bit
// length. A task without a table takes 36 bytes: three 64-bit and three 32-bit numbers.
std::string JobBytes(const KaLazDecoderProcess::Job& job)
{
    std::string bytes(kJobTag, sizeof kJobTag);
    Put(bytes, job.recordLength);
    Put(bytes, job.chunkSizeAt);
    Put(bytes, job.countAt);
    Put(bytes, job.countBytes);
    Put(bytes, job.layers);
    Put(bytes, static_cast<std::uint32_t>(job.prefix.size()));
    bytes += job.prefix;
    Put(bytes, static_cast<std::uint32_t>(job.tasks.size()));
    for (const KaLazDecoderProcess::Task& task : job.tasks) {
        Put(bytes, task.offset);
        Put(bytes, task.bytes);
        Put(bytes, task.points);
        Put(bytes, task.pointsPerChunk);
        Put(bytes, static_cast<std::uint32_t>(task.mode));
        Put(bytes, static_cast<std::uint32_t>(task.table.size()));
        bytes += task.table;
    }
    return bytes;
}

// A write may take only part of the bytes, so it goes on from done; a result of 0 counts as
// failure, which keeps the loop from spinning.
bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace
} // namespace laz_process

KaLazDecoderProcess::~KaLazDecoderProcess()
{
    Stop();
}

std::string KaLazDecoderProcess::ModulesFolder()
{
    const char* folder = std::getenv("KAVEMO_NODE_MODULES");
    if (folder && *folder)
        return folder;
    return KASO_NODE_MODULES;
}

std::string KaLazDecoderProcess::ScriptPath()
{
    // Asks the loader which library holds this very function, so the script is found wherever the
    // library was loaded from. A path without a slash means the current folder.
    Dl_info info = {};
    if (::dladdr(reinterpret_cast<void*>(&KaLazDecoderProcess::ScriptPath), &info) == 0 || !info.dli_fname)
        return {};
    std::string library = info.dli_fname;
    const std::size_t slash = library.rfind('/');
    return (slash == std::string::npos ? std::string(".") : library.substr(0, slash)) + "/KaLazDecoder.js";
}

KaLazDecoderProcess::StartResult KaLazDecoderProcess::Start(const std::string& lazPath, const Job& job)
{
    using namespace laz_process;
    // A child of an earlier Start is killed and reaped first; the resets below then drop its
    // unread bytes and messages.
    Stop();
    m_messages.clear();
    m_recordLength = job.recordLength;
    m_preamble = false;
    m_used = m_held = 0;
    const std::string modules = ModulesFolder();
    if (!IsFile(modules + "/laz-perf/package.json")) {
        m_messages = "the npm package laz-perf is not in " + modules;
        return StartResult::LazPerfMissing;
    }
    const std::string script = ScriptPath();
    if (!IsFile(script)) {
        m_messages = "the decoder script " + script + " is missing";
        return StartResult::Failed;
    }

    Pipes pipes;
    // The job is the child's standard input: a file in memory, so that writing it can neither block nor meet
    // a closed pipe.
    pipes.job = ::memfd_create("laz-job", MFD_CLOEXEC);
    // Writing leaves the file offset at the end, and the child's descriptor shares that offset:
    // without the seek it would read an empty job.
    if (pipes.job < 0 || !WriteAll(pipes.job, JobBytes(job)) || ::lseek(pipes.job, 0, SEEK_SET) != 0) {
        m_messages = std::string("the job cannot be written: ") + std::strerror(errno);
        return StartResult::Failed;
    }
    // Close-on-exec keeps these ends out of other programs started meanwhile, which could
    // otherwise hold a write end open and keep the output from ending.
    if (::pipe2(pipes.output, O_CLOEXEC) != 0 || ::pipe2(pipes.errors, O_CLOEXEC) != 0) {
        m_messages = std::string("no pipe: ") + std::strerror(errno);
        return StartResult::Failed;
    }
    ::fcntl(pipes.output[0], F_SETPIPE_SZ, kPipeSize);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates at 0, 1 and 2 do not inherit close-on-exec, so they are what the child keeps
    // of these descriptors.
    posix_spawn_file_actions_adddup2(&actions, pipes.job, 0);
    posix_spawn_file_actions_adddup2(&actions, pipes.output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipes.errors[1], 2);
    // The child starts with the default signal dispositions and no blocked signals.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // argv points into these strings, so they must stay unchanged until the spawn has returned.
    std::vector<std::string> arguments = {"node", script, modules, lazPath};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error = ::posix_spawnp(&pid, "node", &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawnp returns the error number instead of setting errno.
    if (error != 0) {
        m_messages = std::string("Node.js (node) cannot be started: ") + std::strerror(error);
        return error == ENOENT ? StartResult::NodeMissing : StartResult::Failed;
    }
    m_pid = pid;
    m_output = pipes.output[0];
    m_errors = pipes.errors[0];
    // The read ends now belong to the object. Pipes still closes our copies of the write ends on
    // return; with those open, Read would never see the end of the output.
    pipes.output[0] = pipes.errors[0] = -1;
    return StartResult::Started;
}

// May move or reallocate the buffer, which is why a frame's records last only until the next call
// of Next. With m_used 100, m_held 130 and n 50, the 30 unread bytes move to the front and reading
// goes on until at least 50 are held.
bool KaLazDecoderProcess::Fill(std::size_t n)
{
    if (m_held - m_used >= n)
        return true;
    if (m_used > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_used, m_held - m_used);
        m_held -= m_used;
        m_used = 0;
    }
    if (m_buffer.size() < n)
        m_buffer.resize(std::max(n, laz_process::kReadPiece));
    while (m_held < n) {
        // Asks for all the free room, not just the missing bytes; what comes beyond n serves later
        // calls.
        const std::size_t got = Read(m_buffer.data() + m_held, m_buffer.size() - m_held);
        if (got == 0)
            return false;
        m_held += got;
    }
    return true;
}

bool KaLazDecoderProcess::Next(Frame& frame)
{
    using namespace laz_process;
    if (!m_preamble) {
        if (!Fill(kPreambleSize))
            return false;
        const unsigned char* preamble = m_buffer.data() + m_used;
        // Frame sizes are computed from m_recordLength, so the child must confirm the same length
        // before any frame is read.
        if (std::memcmp(preamble, kOutputTag, sizeof kOutputTag) != 0
            || KaFromLittleEndian<std::uint32_t>(preamble + 4) != m_recordLength) {
            m_messages = "the decoder writes something else than point records";
            return false;
        }
        m_used += kPreambleSize;
        m_preamble = true;
    }
    if (!Fill(kFrameSize))
        return false;
    const unsigned char* head = m_buffer.data() + m_used;
    const std::uint32_t kind = KaFromLittleEndian<std::uint32_t>(head + 4);
    frame.task = KaFromLittleEndian<std::uint32_t>(head);
    frame.points = KaFromLittleEndian<std::uint32_t>(head + 8);
    frame.records = nullptr;
    // Checked before the cast to FrameKind. The limit on points bounds the buffer for Records
    // only, since the other kinds carry a count without data.
    if (kind < static_cast<std::uint32_t>(FrameKind::Records) || kind > static_cast<std::uint32_t>(FrameKind::Misfit)
        || (kind == static_cast<std::uint32_t>(FrameKind::Records) && frame.points > kMaxFramePoints)) {
        m_messages = "the decoder writes frames of an unknown kind";
        return false;
    }
    frame.kind = static_cast<FrameKind>(kind);
    m_used += kFrameSize;
    if (frame.kind != FrameKind::Records)
        return true;
    const std::size_t bytes = static_cast<std::size_t>(frame.points) * m_recordLength;
    if (!Fill(bytes))
        return false;
    frame.records = m_buffer.data() + m_used;
    m_used += bytes;
    return true;
}

// Blocks until output arrives; 0 means that the output has ended or failed and is closed.
std::size_t KaLazDecoderProcess::Read(unsigned char* buffer, std::size_t size)
{
    while (m_output >= 0) {
        pollfd fds[2] = {{m_output, POLLIN, 0}, {m_errors, POLLIN, 0}};
        const nfds_t count = m_errors >= 0 ? 2 : 1;
        if (::poll(fds, count, -1) < 0) {
            if (errno == EINTR)
                continue;
            CloseOutput();
            break;
        }
        // Emptied while waiting for records, since a child blocked on a full error pipe would send
        // no more of them.
        if (count == 2 && fds[1].revents != 0)
            DrainErrors();
        // Only the error pipe woke the poll; reading the output now could block.
        if (fds[0].revents == 0)
            continue;
        const ssize_t got = ::read(m_output, buffer, size);
        if (got > 0)
            return static_cast<std::size_t>(got);
        if (got < 0 && errno == EINTR)
            continue;
        CloseOutput();
    }
    return 0;
}

bool KaLazDecoderProcess::Finish()
{
    // Closed before waiting, so that a child still writing fails on a broken pipe instead of
    // blocking for ever. The errors are read to their end for the same reason.
    CloseOutput();
    while (m_errors >= 0)
        DrainErrors();
    if (m_pid < 0)
        return false;
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(m_pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    // Once reaped, the number may be given to another process, which a later Stop must not kill.
    m_pid = -1;
    if (done < 0)
        return false;
    if (WIFSIGNALED(status))
        m_messages += "the decoder ended by signal " + std::to_string(WTERMSIG(status));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void KaLazDecoderProcess::CloseOutput()
{
    laz_process::CloseFd(m_output);
}

// One read a call. Text beyond the limit is still read, then dropped, to keep the pipe flowing.
void KaLazDecoderProcess::DrainErrors()
{
    char text[4096];
    const ssize_t got = ::read(m_errors, text, sizeof text);
    if (got < 0 && errno == EINTR)
        return;
    if (got <= 0) {
        laz_process::CloseFd(m_errors);
        return;
    }
    if (m_messages.size() < laz_process::kMaxMessages)
        m_messages.append(text, static_cast<std::size_t>(got));
}

void KaLazDecoderProcess::Stop()
{
    CloseOutput();
    laz_process::CloseFd(m_errors);
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        // Reaps the killed child, which would otherwise stay behind as a zombie.
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    m_pid = -1;
}
