/*
 * Times writing and reading a coordinate file of one million points through KaPointList, and
 * beside each a bare version with std::to_chars or std::from_chars as a yardstick. The benchmarks
 * share the list from Points and the file from File, both made on first use. The two reading
 * benchmarks write that file before their loop, so each can run alone, while WriteCooLimit writes
 * a file of its own beside it. SetRates turns the iterations into bytes and points per second.
 */
#include "core/points/KaPointList.h"
#include "core/points/KaPointRWMask.h"
#include "core/util/KaTextCodec.h"
#include "platform/TempFolder.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <vector>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

constexpr int kPoints = 1000000;

// One million points of a building survey: Gauss-Krüger-sized coordinates, some of them control points.
const KaPointList& Points()
{
    static const KaPointList points = [] {
        KaPointList list(kKaCooColumns);
        // Point 50 lies at x 4500000.0617, y 5299999.78395 and z 313.0 and carries the control
        // flags 7, as does each fiftieth point; the others carry 0.
        for (int i = 1; i <= kPoints; ++i)
            list.Add(new KaPoint(i, 4500000.0 + i * 0.001234, 5300000.0 - i * 0.004321, 312.5 + (i % 97) * 0.01,
                                 static_cast<short>(i % 50 == 0 ? 7 : 0)));
        return list;
    }();
    return points;
}

// The ".coo" file in the temporary folder, removed at exit.
class CooFile {
public:
    // KASO_COO_FILE names a file to keep for other readers (bench/compare_files.py).
    CooFile()
        : m_keep(std::getenv("KASO_COO_FILE") != nullptr),
          m_path(m_keep ? std::getenv("KASO_COO_FILE")
                        : kaplat::TempFolder::Path() + "kaso-coo-bench-" + std::to_string(::getpid()) + ".coo")
    {
    }
    ~CooFile()
    {
        if (!m_keep)
            std::remove(m_path.c_str());
    }
    // A copy would remove the same file in its own destructor.
    CooFile(const CooFile&) = delete;
    CooFile& operator=(const CooFile&) = delete;

    const std::string& Path() const { return m_path; }
    std::wstring WidePath() const { return string2wstring(m_path); }
    // 0 when the size cannot be read, for instance because the file does not exist.
    std::int64_t Size() const
    {
        std::error_code ec;
        const auto size = std::filesystem::file_size(m_path, ec);
        return ec ? 0 : static_cast<std::int64_t>(size);
    }

private:
    // Has to stay declared before m_path, whose initializer reads it.
    bool m_keep;
    std::string m_path;
};

CooFile& File()
{
    // Constructed on the first call, so the environment variable is read once and the path stays
    // the same for the whole run.
    static CooFile file;
    return file;
}

void SetRates(benchmark::State& state, std::int64_t bytes)
{
    // bytes is the size of one file; one iteration handles one file.
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPoints,
                                                    benchmark::Counter::kIsRate);
}

void WriteCoo(benchmark::State& state)
{
    const KaPointList& points = Points();
    for (auto _ : state) {
        // WriteFile answers 1 for success, unlike ReadFile, whose result is compared with the
        // number of points.
        if (points.WriteFile(File().WidePath()) != 1)
            state.SkipWithError("the file could not be written");
    }
    SetRates(state, File().Size());
}
BENCHMARK(WriteCoo)->Unit(benchmark::kMillisecond);

void ReadCoo(benchmark::State& state)
{
    if (Points().WriteFile(File().WidePath()) != 1)
        state.SkipWithError("the file could not be written");
    for (auto _ : state) {
        KaPointList points;
        if (points.ReadFile(File().WidePath(), kKaCooColumns) != kPoints)
            state.SkipWithError("the file did not read whole");
        state.PauseTiming();
        // Emptied while the clock stands, because the list's destructor runs only after
        // ResumeTiming.
        points.Destroy();
        state.ResumeTiming();
    }
    SetRates(state, File().Size());
}
BENCHMARK(ReadCoo)->Unit(benchmark::kMillisecond);

// The limit of writing: the same columns formatted with std::to_chars into one buffer, written and synced.
void WriteCooLimit(benchmark::State& state)
{
    const KaPointList& points = Points();
    const std::string path = File().Path() + ".limit";
    for (auto _ : state) {
        std::string text;
        // Appends a separating blank, then the value right-aligned in width: 123 in width 10
        // becomes eight blanks and three digits. A value longer than width is written whole, not
        // cut.
        const auto put = [&text](std::size_t width, auto value, auto... format) {
            char digits[32];
            const auto end = std::to_chars(digits, digits + sizeof digits, value, format...).ptr;
            const auto size = static_cast<std::size_t>(end - digits);
            text += ' ';
            text.append(size < width ? width - size : 0, ' ');
            text.append(digits, size);
        };
        for (const KaPoint* point = points.First(); point; point = point->NextConst()) {
            put(10, point->GetId());
            put(4, point->GetControlFlags());
            // Sixteen significant digits with sign, point and exponent still fit the buffer of 32
            // characters.
            put(21, point->x, std::chars_format::general, 16);
            put(21, point->y, std::chars_format::general, 16);
            put(21, point->z, std::chars_format::general, 16);
            text += '\n';
        }
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The text goes out in one call, so a short write counts as an error. fsync brings the
        // wait for the disk into the measured time.
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || ::fsync(fd) != 0)
            state.SkipWithError("the file could not be written");
        if (fd >= 0)
            ::close(fd);
    }
    std::remove(path.c_str());
    SetRates(state, File().Size());
}
BENCHMARK(WriteCooLimit)->Unit(benchmark::kMillisecond);

// The limit of reading: the file read whole and every number converted with std::from_chars. Out of line, so
// that an instruction profiler can count it alone (valgrind --tool=callgrind --toggle-collect=*ReadCooLimitOnce*),
// beside KaPointList::ReadFile.
[[gnu::noinline]] bool ReadCooLimitOnce(const std::string& path, std::size_t size, std::vector<double>& values)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::string text(size, '\0');
    const bool read = file && std::fread(text.data(), 1, text.size(), file) == text.size();
    if (file)
        std::fclose(file);
    if (!read)
        return false;
    // clear keeps the capacity, so after the first pass reserve has nothing to allocate and the
    // timing shows the conversion.
    values.clear();
    values.reserve(5 * kPoints);
    const char* at = text.data();
    const char* end = at + text.size();
    while (at < end) {
        // std::from_chars does not skip leading white space, so blanks and line ends are passed
        // over first.
        while (at < end && (*at == ' ' || *at == '\n'))
            ++at;
        double value = 0;
        const auto result = std::from_chars(at, end, value);
        // Also ends the loop after the last line end, where no text is left to convert. Unreadable
        // text stops it too, and the caller notices by the number of values.
        if (result.ec != std::errc())
            break;
        values.push_back(value);
        at = result.ptr;
    }
    return true;
}

void ReadCooLimit(benchmark::State& state)
{
    if (Points().WriteFile(File().WidePath()) != 1)
        state.SkipWithError("the file could not be written");
    std::vector<double> values;
    for (auto _ : state) {
        if (!ReadCooLimitOnce(File().Path(), static_cast<std::size_t>(File().Size()), values))
            state.SkipWithError("the file could not be read");
        // Five values per point: id, control flags, x, y and z.
        if (values.size() != 5u * kPoints)
            state.SkipWithError("the file did not read whole");
        // Keeps the compiler from dropping conversions whose results are not used otherwise.
        benchmark::DoNotOptimize(values.data());
    }
    SetRates(state, File().Size());
}
BENCHMARK(ReadCooLimit)->Unit(benchmark::kMillisecond);

} // namespace
