// Reading point clouds of ten million points: XYZ, PTS, PLY, LAS and LAZ. Beside each reader runs its
// limit on the same file: for the text formats reading the file and converting every number with
// std::from_chars, for LAS a scan of the mapped file, for LAZ its peer, laz-perf decoding the file on its own
// on one thread (Node.js started included). The ratio counter of a reader is its time over that limit; the
// LAZ import decodes on all processors of the process (taskset limits them).

#include "core/pointcloud/KaPointCloudContainer.h"
#include "core/pointcloud/KaPointCloudReadResult.h"
#include "core/util/KaTextCodec.h"
#include "platform/TempFolder.h"
#include "tests/core/pointcloud/LazTestFiles.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr std::size_t kPoints = 10'000'000;

// The generated files, in a temporary folder removed at exit.
class Files {
public:
    Files() : m_folder(kaplat::TempFolder::Path() + "kaso-pointcloud-bench-" + std::to_string(::getpid()))
    {
        std::filesystem::create_directories(m_folder);
    }
    ~Files()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    std::string Path(const std::string& name) const { return m_folder + "/" + name; }

private:
    std::string m_folder;
};

Files& Folder()
{
    static Files files;
    return files;
}

// Appends numbers and text to a file in large pieces.
class Writer {
public:
    explicit Writer(const std::string& path) : m_out(path, std::ios::binary) {}
    ~Writer() { Flush(); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    Writer& Fixed(double v, int decimals)
    {
        char text[64];
        m_text.append(text, std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals).ptr);
        return *this;
    }
    Writer& Int(long long v)
    {
        char text[32];
        m_text.append(text, std::to_chars(text, text + sizeof text, v).ptr);
        return *this;
    }
    Writer& Text(const char* t)
    {
        m_text += t;
        return *this;
    }
    template <class T>
    Writer& Raw(T v)
    {
        m_text.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }
    Writer& Bytes(const std::string& bytes)
    {
        m_text += bytes;
        return *this;
    }
    void EndLine()
    {
        m_text += '\n';
        FlushSome();
    }
    void FlushSome()
    {
        if (m_text.size() > (1 << 20))
            Flush();
    }
    void Flush()
    {
        m_out.write(m_text.data(), static_cast<std::streamsize>(m_text.size()));
        m_text.clear();
    }

private:
    std::ofstream m_out;
    std::string m_text;
};

// A building scan: coordinates of a few hundred metres in a national grid, millimetres.
double X(std::size_t i) { return 4500000.0 + static_cast<double>(i % 400000) * 0.001; }
double Y(std::size_t i)
{
    return 5300000.0 + static_cast<double>(i / 400000) * 0.01 + static_cast<double>(i % 7) * 0.001;
}
double Z(std::size_t i) { return 312.0 + static_cast<double>(i % 9973) * 0.002; }

const std::string& XyzFile()
{
    static const std::string path = [] {
        const std::string p = Folder().Path("scan.xyz");
        Writer out(p);
        for (std::size_t i = 0; i < kPoints; ++i) {
            out.Fixed(X(i), 3).Text(" ").Fixed(Y(i), 3).Text(" ").Fixed(Z(i), 3).Text(" ").Int(i % 256).Text(" ");
            out.Int((i / 3) % 256).Text(" ").Int((i / 7) % 256).EndLine();
        }
        return p;
    }();
    return path;
}

const std::string& PtsFile()
{
    static const std::string path = [] {
        const std::string p = Folder().Path("scan.pts");
        Writer out(p);
        out.Int(static_cast<long long>(kPoints)).EndLine();
        for (std::size_t i = 0; i < kPoints; ++i) {
            out.Fixed(X(i), 3).Text(" ").Fixed(Y(i), 3).Text(" ").Fixed(Z(i), 3).Text(" ");
            out.Int(static_cast<long long>(i % 4001) - 2000).Text(" ").Int(i % 256).Text(" ");
            out.Int((i / 3) % 256).Text(" ").Int((i / 7) % 256).EndLine();
        }
        return p;
    }();
    return path;
}

const std::string& PlyFile()
{
    static const std::string path = [] {
        const std::string p = Folder().Path("scan.ply");
        Writer out(p);
        out.Text("ply\nformat ascii 1.0\nelement vertex ").Int(static_cast<long long>(kPoints)).EndLine();
        for (const char* property : {"float x", "float y", "float z", "float nx", "float ny", "float nz",
                                     "uchar red", "uchar green", "uchar blue"})
            out.Text("property ").Text(property).EndLine();
        out.Text("end_header").EndLine();
        for (std::size_t i = 0; i < kPoints; ++i) {
            out.Fixed(X(i) - 4500000.0, 3).Text(" ").Fixed(Y(i) - 5300000.0, 3).Text(" ").Fixed(Z(i), 3);
            out.Text(" 0.000 0.707 0.707 ").Int(i % 256).Text(" ").Int((i / 3) % 256).Text(" ");
            out.Int((i / 7) % 256).EndLine();
        }
        return p;
    }();
    return path;
}

// LAS 1.2, point format 3 (34-byte records), millimetres.
const std::string& LasFile()
{
    static const std::string path = [] {
        const std::string p = Folder().Path("scan.las");
        std::string header(227, '\0');
        std::memcpy(header.data(), "LASF", 4);
        header[24] = 1;
        header[25] = 2;
        const auto put = [&header](std::size_t at, auto v) { std::memcpy(header.data() + at, &v, sizeof v); };
        put(94, std::uint16_t{227});
        put(96, std::uint32_t{227});
        header[104] = 3;
        put(105, std::uint16_t{34});
        put(107, static_cast<std::uint32_t>(kPoints));
        for (std::size_t k = 0; k < 3; ++k) {
            put(131 + 8 * k, 0.001);
            put(155 + 8 * k, k == 0 ? 4500000.0 : k == 1 ? 5300000.0 : 0.0);
        }
        Writer out(p);
        out.Bytes(header);
        for (std::size_t i = 0; i < kPoints; ++i) {
            out.Raw(static_cast<std::int32_t>(i % 400000)).Raw(static_cast<std::int32_t>(i / 40000))
                .Raw(static_cast<std::int32_t>(312000 + i % 9973)).Raw(static_cast<std::uint16_t>(i % 65536));
            out.Raw(std::uint8_t{0x11}).Raw(std::uint8_t{2}).Raw(std::int8_t{0}).Raw(std::uint8_t{0});
            out.Raw(std::uint16_t{0}).Raw(static_cast<double>(i));
            out.Raw(static_cast<std::uint16_t>(i * 257)).Raw(static_cast<std::uint16_t>(i * 3))
                .Raw(static_cast<std::uint16_t>(i * 7));
            out.FlushSome();
        }
        return p;
    }();
    return path;
}

// Points of the LAZ file: whole chunks, just under ten million.
std::size_t& LazPoints()
{
    static std::size_t points = 0;
    return points;
}

// simple.laz, a single chunk of 1065 points, repeated until the file holds ten million points, with the chunk
// table that names the chunks: chunks are compressed independently, so laz-perf decodes them one after the
// other, and the import decodes them on all processors.
const std::string& LazFile()
{
    static const std::string path = []() -> std::string {
        const std::string sample = std::string(KASO_POINTCLOUD_DATA) + "/simple.laz";
        if (!std::filesystem::is_regular_file(sample))
            return {};
        const laztest::LazSample laz(sample);
        const std::size_t copies = kPoints / laz.Points();
        LazPoints() = copies * laz.Points();
        const std::string p = Folder().Path("scan.laz");
        Writer out(p);
        out.Bytes(laz.Repeated(copies, false));
        return p;
    }();
    return path;
}

// Seconds of the limit of each file, from the limit benchmarks that ran before.
std::map<std::string, double>& Limits()
{
    static std::map<std::string, double> limits;
    return limits;
}

template <class F>
double Seconds(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reads the file in pieces and converts every number of its lines with std::from_chars; lines before the
// one that starts with headerEnd are skipped. Returns the sum of the numbers.
double ConvertNumbers(const std::string& path, const char* headerEnd)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<char> buffer(1 << 20);
    std::size_t held = 0;
    double sum = 0;
    bool header = headerEnd != nullptr;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data() + held, buffer.size() - held);
        if (got <= 0)
            break;
        held += static_cast<std::size_t>(got);
        const char* at = buffer.data();
        const char* end = buffer.data() + held;
        const char* lastLine = static_cast<const char*>(::memrchr(at, '\n', held));
        if (!lastLine)
            continue;
        while (at <= lastLine) {
            const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            if (header) {
                header = std::strncmp(at, headerEnd, std::strlen(headerEnd)) != 0;
            } else {
                while (at < lineEnd) {
                    while (at < lineEnd && (*at == ' ' || *at == '\t' || *at == ';' || *at == '\r'))
                        ++at;
                    double v = 0;
                    const auto result = std::from_chars(at, lineEnd, v);
                    sum += v;
                    at = result.ec == std::errc() ? result.ptr : at + 1;
                }
            }
            at = lineEnd + 1;
        }
        held = static_cast<std::size_t>(end - at);
        std::memmove(buffer.data(), at, held);
    }
    ::close(fd);
    return sum;
}

// Sums coordinates and intensities of every record of the mapped LAS file.
std::int64_t ScanLas(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st = {};
    ::fstat(fd, &st);
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    const auto* view = static_cast<const unsigned char*>(::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0));
    ::posix_madvise(const_cast<unsigned char*>(view), size, POSIX_MADV_SEQUENTIAL);
    std::int64_t sum = 0;
    for (std::size_t at = 227; at + 34 <= size; at += 34) {
        std::int32_t xyz[3];
        std::uint16_t intensity;
        std::memcpy(xyz, view + at, 12);
        std::memcpy(&intensity, view + at + 12, 2);
        sum += xyz[0] + xyz[1] + xyz[2] + intensity;
    }
    ::munmap(const_cast<unsigned char*>(view), size);
    ::close(fd);
    return sum;
}

// laz-perf decoding the file on its own, on one thread, Node.js started for it.
bool DecodeLazAlone(const std::string& path)
{
    const char* modules = std::getenv("KAVEMO_NODE_MODULES");
    std::vector<std::string> arguments = {"node", KASO_LAZ_PEER, modules && *modules ? modules : KASO_NODE_MODULES,
                                          path};
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int error = ::posix_spawnp(&pid, "node", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return error == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void SetPointRate(benchmark::State& state)
{
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPoints,
                                                    benchmark::Counter::kIsRate);
}

// The limit of a file, kept for the reader's ratio. A first run outside the timing brings the file into
// the page cache.
template <class F>
void RunLimit(benchmark::State& state, const std::string& name, F&& limit)
{
    limit();
    double total = 0;
    for (auto _ : state)
        total += Seconds(limit);
    Limits()[name] = total / static_cast<double>(state.iterations());
    SetPointRate(state);
}

// The reader, timed without taking the clouds down; ratio is its time over the file's limit. A first read
// outside the timing lets the virtual machine back the process's memory, which it does once per process.
template <class F>
void RunReader(benchmark::State& state, const std::string& name, std::size_t expected, F&& read)
{
    {
        KaPointCloudContainer warmUp;
        read(warmUp);
    }
    double total = 0;
    for (auto _ : state) {
        KaPointCloudContainer container;
        std::size_t points = 0;
        total += Seconds([&] { points = read(container); });
        if (points != expected)
            state.SkipWithError(("read " + std::to_string(points) + " points").c_str());
        state.PauseTiming();
        container.Destroy();
        state.ResumeTiming();
    }
    SetPointRate(state);
    const auto limit = Limits().find(name);
    if (limit != Limits().end() && limit->second > 0)
        state.counters["ratio"] = total / static_cast<double>(state.iterations()) / limit->second;
}

std::size_t Import(KaPointCloudContainer& container, const std::string& path,
                   bool (KaPointCloudContainer::*read)(const std::wstring&, KaPointCloudReadResult&))
{
    KaPointCloudReadResult result;
    (container.*read)(string2wstring(path), result);
    return result.points;
}

void XyzLimit(benchmark::State& state)
{
    const std::string& file = XyzFile();
    RunLimit(state, "xyz", [&] { benchmark::DoNotOptimize(ConvertNumbers(file, nullptr)); });
}
void XyzRead(benchmark::State& state)
{
    const std::string& file = XyzFile();
    RunReader(state, "xyz", kPoints,
              [&](KaPointCloudContainer& c) { return Import(c, file, &KaPointCloudContainer::ReadXYZFile); });
}

void PtsLimit(benchmark::State& state)
{
    const std::string& file = PtsFile();
    RunLimit(state, "pts", [&] { benchmark::DoNotOptimize(ConvertNumbers(file, nullptr)); });
}
void PtsRead(benchmark::State& state)
{
    const std::string& file = PtsFile();
    RunReader(state, "pts", kPoints,
              [&](KaPointCloudContainer& c) { return Import(c, file, &KaPointCloudContainer::ReadPtsFile); });
}

void PlyLimit(benchmark::State& state)
{
    const std::string& file = PlyFile();
    RunLimit(state, "ply", [&] { benchmark::DoNotOptimize(ConvertNumbers(file, "end_header")); });
}
void PlyRead(benchmark::State& state)
{
    const std::string& file = PlyFile();
    RunReader(state, "ply", kPoints, [&](KaPointCloudContainer& c) {
        std::ifstream stream(file, std::ios::binary);
        const KaPointCloud* cloud = c.ObsolteReadPlyFile(stream);
        return cloud ? cloud->Size() : 0;
    });
}

void LasLimit(benchmark::State& state)
{
    const std::string& file = LasFile();
    RunLimit(state, "las", [&] { benchmark::DoNotOptimize(ScanLas(file)); });
}
void LasRead(benchmark::State& state)
{
    const std::string& file = LasFile();
    RunReader(state, "las", kPoints,
              [&](KaPointCloudContainer& c) { return Import(c, file, &KaPointCloudContainer::ReadLasLazFile); });
}

// The LAZ file, or empty and the benchmark skipped without the shared test file.
const std::string& LazFileOrSkip(benchmark::State& state)
{
    const std::string& file = LazFile();
    if (file.empty())
        state.SkipWithError("the test file simple.laz is missing");
    return file;
}

void LazLimit(benchmark::State& state)
{
    const std::string& file = LazFileOrSkip(state);
    if (file.empty())
        return;
    RunLimit(state, "laz", [&] {
        if (!DecodeLazAlone(file))
            throw std::runtime_error("laz-perf failed (tools/setup.sh installs it)");
    });
}
void LazRead(benchmark::State& state)
{
    const std::string& file = LazFileOrSkip(state);
    if (file.empty())
        return;
    RunReader(state, "laz", LazPoints(),
              [&](KaPointCloudContainer& c) { return Import(c, file, &KaPointCloudContainer::ReadLasLazFile); });
}

BENCHMARK(XyzLimit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(XyzRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PtsLimit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PtsRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlyLimit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlyRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LasLimit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LasRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LazLimit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LazRead)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
