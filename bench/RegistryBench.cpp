// Settings reads and writes through the registry file, as the main program makes them: one value read, the
// program's whole settings record loaded (as at start, after another program changed the file), and one value
// changed. Each on the program's ordinary settings alone and beside one value of 10 MB, as a user's registry
// may hold one. The file lies in a fresh temporary folder.

#include "app/project/KaVemoAppSettings.h"
#include "platform/Registry.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedTempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace registry_bench {
namespace {

using kaplat::Registry;

// A registry with the main program's settings, a few keys of other programs and, when bigValue is not 0, a
// binary value of that many bytes.
class BenchRegistry {
public:
    explicit BenchRegistry(std::size_t bigValue) : m_environment("KAVEMO_REGISTRY", m_folder.Path("registry.reg").c_str())
    {
        KaVemoAppSettings settings;
        settings.lastProject = L"/home/vermessung/Projekte/Altbau Nord/Erdgeschoss.vpx";
        settings.driverPath = L"/opt/kaso/DrvVemoLeicaGeoCOM.vdx";
        settings.Save();
        for (int key = 0; key < 8; ++key) {
            for (int value = 0; value < 12; ++value)
                Registry::SetText("Software\\Dravenko\\Tool" + std::to_string(key), "Eintrag" + std::to_string(value),
                                  "Wert " + std::to_string(key * 100 + value));
        }
        if (bigValue > 0) {
            std::vector<std::uint8_t> bytes(bigValue);
            for (std::size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
            Registry::SetBinary("Software\\Dravenko\\Kaso\\Cache", "Vorschau", std::move(bytes));
        }
    }

    std::string File() const { return m_folder.Path("registry.reg"); }

    // Replaces the file by a copy of itself, as another program's change does.
    void ReplaceByAnotherProgram() const
    {
        const std::string copy = m_folder.Path("copy.reg");
        std::filesystem::copy_file(File(), copy, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::rename(copy, File());
    }

private:
    ScopedTempFolder m_folder;
    ScopedEnvironment m_environment;
};

std::size_t BigValueBytes(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)) << 20; }

void ReadOneValue(benchmark::State& state)
{
    const BenchRegistry registry(BigValueBytes(state));
    bool found = true;
    for (auto _ : state)
        found = Registry::GetText("Software\\Dravenko\\KaVemoV9", "LastProject").has_value() && found;
    if (!found)
        state.SkipWithError("the value was not read");
}

void LoadSettingsAfterAChange(benchmark::State& state)
{
    const BenchRegistry registry(BigValueBytes(state));
    for (auto _ : state) {
        state.PauseTiming();
        registry.ReplaceByAnotherProgram();
        // The change lies a moment back, as when the program starts.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        state.ResumeTiming();
        KaVemoAppSettings settings;
        settings.Load();
        benchmark::DoNotOptimize(settings.lastProject.data());
    }
}

void ChangeOneValue(benchmark::State& state)
{
    const BenchRegistry registry(BigValueBytes(state));
    std::uint32_t number = 0;
    bool written = true;
    for (auto _ : state)
        written = Registry::SetNumber("Software\\Dravenko\\KaVemoV9", "PointId", ++number) && written;
    if (!written)
        state.SkipWithError("the value was not written");
}

// Argument: the size of the big value, MiB (0: none).
BENCHMARK(ReadOneValue)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadSettingsAfterAChange)->Arg(0)->Arg(10)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(ChangeOneValue)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace registry_bench
