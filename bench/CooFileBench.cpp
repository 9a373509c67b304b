#include "core/points/KaPointList.h"
#include "core/points/KaPointRWMask.h"
#include "core/util/KaTextCodec.h"
#include "platform/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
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
    CooFile() : m_path(kaplat::TempFolder::Path() + "kaso-coo-bench-" + std::to_string(::getpid()) + ".coo") {}
    ~CooFile() { std::remove(m_path.c_str()); }
    CooFile(const CooFile&) = delete;
    CooFile& operator=(const CooFile&) = delete;

    std::wstring WidePath() const { return string2wstring(m_path); }
    std::int64_t Size() const
    {
        std::error_code ec;
        const auto size = std::filesystem::file_size(m_path, ec);
        return ec ? 0 : static_cast<std::int64_t>(size);
    }

private:
    std::string m_path;
};

CooFile& File()
{
    static CooFile file;
    return file;
}

void SetRates(benchmark::State& state, std::int64_t bytes)
{
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPoints,
                                                    benchmark::Counter::kIsRate);
}

void WriteCoo(benchmark::State& state)
{
    const KaPointList& points = Points();
    for (auto _ : state) {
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
        points.Destroy();
        state.ResumeTiming();
    }
    SetRates(state, File().Size());
}
BENCHMARK(ReadCoo)->Unit(benchmark::kMillisecond);

} // namespace
