// Replays every committed input of the fuzzing harnesses through them: the seed corpora and the inputs that
// once made a harness fail. Each input runs in a child process of its own, allowed 2 GiB of address space
// beyond what the test already holds and a minute of processor time, so that a reader that reserves memory
// by a size it is told, or never ends, fails here as it did under the fuzzer.

#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/FuzzWorkspace.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// LeakSanitizer's check, present only in a sanitizer build.
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace {

namespace fs = std::filesystem;

constexpr rlim_t kAddressSpaceMargin = rlim_t{2} << 30;
constexpr rlim_t kProcessorSeconds = 60;
constexpr int kLeaksFound = 23;

const fs::path kSeeds = KAVEMO_FUZZ_CORPUS;
const fs::path kCrashes = KAVEMO_FUZZ_CRASHES;

std::vector<fs::path> FilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> FoldersIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_directory())
            names.push_back(entry.path().filename().string());
    return names;
}

// The address space the process holds now, in bytes.
rlim_t AddressSpaceInUse()
{
    std::ifstream statm("/proc/self/statm");
    unsigned long long pages = 0;
    statm >> pages;
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

[[noreturn]] void RunChild(kafuzz::Target target, const std::vector<std::uint8_t>& input)
{
    const rlimit space{AddressSpaceInUse() + kAddressSpaceMargin, AddressSpaceInUse() + kAddressSpaceMargin};
    const rlimit time{kProcessorSeconds, kProcessorSeconds};
    if (::setrlimit(RLIMIT_AS, &space) != 0 || ::setrlimit(RLIMIT_CPU, &time) != 0)
        ::_exit(125);
    target(input.data(), input.size());
    const bool leaks = __lsan_do_recoverable_leak_check && __lsan_do_recoverable_leak_check() != 0;
    ::_exit(leaks ? kLeaksFound : 0);
}

// Empty when the harness came through the input; otherwise how its process ended.
std::string Replay(kafuzz::Target target, const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    const std::vector<std::uint8_t> input{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return std::string("cannot start a process: ") + std::strerror(errno);
    if (child == 0)
        RunChild(target, input);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        return "ended by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    if (WEXITSTATUS(status) == kLeaksFound)
        return "leaked memory";
    if (WEXITSTATUS(status) != 0)
        return "exited with " + std::to_string(WEXITSTATUS(status));
    return {};
}

std::vector<std::string> HarnessNames()
{
    std::vector<std::string> names;
    for (const auto& [name, target] : kafuzz::Targets())
        names.push_back(name);
    return names;
}

class FuzzCorpus : public ::testing::TestWithParam<std::string> {
protected:
    // Made before the children start, so that they share it and it is removed once.
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
};

TEST_P(FuzzCorpus, EverySeedAndEveryCrashComesThrough)
{
    const kafuzz::Target target = kafuzz::Targets().at(GetParam());
    const std::vector<fs::path> seeds = FilesIn(kSeeds / GetParam());
    ASSERT_FALSE(seeds.empty()) << "every harness starts from seeds in " << kSeeds / GetParam();
    std::vector<fs::path> inputs = seeds;
    const std::vector<fs::path> crashes = FilesIn(kCrashes / GetParam());
    inputs.insert(inputs.end(), crashes.begin(), crashes.end());
    for (const fs::path& input : inputs)
        EXPECT_EQ(Replay(target, input), "") << input;
}

INSTANTIATE_TEST_SUITE_P(Harnesses, FuzzCorpus, ::testing::ValuesIn(HarnessNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// A folder whose name is no harness's would never be replayed.
TEST(FuzzCorpusFolders, EachNamesAHarness)
{
    for (const fs::path& root : {kSeeds, kCrashes})
        for (const std::string& name : FoldersIn(root))
            EXPECT_EQ(kafuzz::Targets().count(name), 1u) << root / name;
}

} // namespace
