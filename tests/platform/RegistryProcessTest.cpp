#include "platform/Registry.h"
#include "tests/support/KilledSave.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/TempRegistry.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using kaplat::Registry;

pid_t StartWriter(const std::string& prefix, int count, int bytes)
{
    const std::string countText = std::to_string(count);
    const std::string bytesText = std::to_string(bytes);
    std::vector<char*> argv = {const_cast<char*>(REGISTRY_WRITER), const_cast<char*>("Software\\Burst"),
                               const_cast<char*>(prefix.c_str()), const_cast<char*>(countText.c_str()),
                               const_cast<char*>(bytesText.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, REGISTRY_WRITER, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

int WaitFor(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// Temporary files of the registry that a writer left beside it.
bool LeftOver(const std::string& registry)
{
    const std::filesystem::path file(registry);
    const std::string prefix = file.filename().string() + ".~";
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".tmp"))
            return true;
    }
    return false;
}

// The writer's values are w0 ... w(n-1) with no gap, each holding its own number.
std::size_t CheckWriterValues(const std::string& prefix, int bytes)
{
    const auto key = Registry::ReadKey("Software\\Burst");
    if (!key)
        return 0;
    std::size_t n = 0;
    for (const auto& value : key->values) {
        if (value.name.rfind(prefix, 0) != 0)
            continue;
        EXPECT_EQ(value.name, prefix + std::to_string(n));
        EXPECT_EQ(value.data.size(), std::size_t(bytes));
        if (value.data.size() >= 4) {
            EXPECT_EQ(value.data[0] | value.data[1] << 8, int(n & 0xFFFF));
        }
        ++n;
    }
    return n;
}

TEST(RegistryProcesses, TwoWritersAtOnceBothKeepTheirValues)
{
    kasotest::TempRegistry reg;
    const pid_t a = StartWriter("a", 60, 64);
    const pid_t b = StartWriter("b", 60, 64);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_EQ(WaitFor(a), 0);
    EXPECT_EQ(WaitFor(b), 0);
    EXPECT_EQ(CheckWriterValues("a", 64), 60u);
    EXPECT_EQ(CheckWriterValues("b", 64), 60u);
    EXPECT_TRUE(reg.Messages().empty());
}

// This process keeps what it read; a change made elsewhere, in whatever way the file is changed, is seen at the
// next read, also one made in the very moment of the last read.
TEST(RegistryProcesses, AChangeMadeElsewhereIsSeenAtTheNextRead)
{
    kasotest::TempRegistry reg;
    const std::string header = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Seen]\n";
    // Replaces the file by a new one, as a program that writes aside does.
    const auto replace = [&](const std::string& text) {
        const std::string aside = reg.Folder() + "/aside.reg";
        std::ofstream(aside, std::ios::binary) << text;
        std::filesystem::rename(aside, reg.File());
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        std::optional<std::string> word; // what the file then holds
        bool burst = false;               // and whether it holds the other process's value
    };
    const Case cases[] = {
        {"another process writes a value", [] { ASSERT_EQ(WaitFor(StartWriter("w", 1, 8)), 0); }, "alt", true},
        {"a person edits it in place, same size", [&] { reg.WriteFileText(header + "\"word\"=\"neu\"\n"); }, "neu"},
        {"a person edits it in place again", [&] { reg.WriteFileText(header + "\"word\"=\"alt\"\n"); }, "alt"},
        {"another program replaces it", [&] { replace(header + "\"word\"=\"ganz neu\"\n"); }, "ganz neu"},
        {"an old copy is put back with its times",
         [&] {
             replace(header + "\"word\"=\"von gestern\"\n");
             const timespec yesterday[2] = {{::time(nullptr) - 86400, 0}, {::time(nullptr) - 86400, 0}};
             ASSERT_EQ(::utimensat(AT_FDCWD, reg.File().c_str(), yesterday, 0), 0);
         },
         "von gestern"},
        {"it is removed", [&] { std::filesystem::remove(reg.File()); }, std::nullopt},
        {"it is written anew", [&] { reg.WriteFileText(header + "\"word\"=\"alt\"\n"); }, "alt"},
    };
    // The file system's own times, and times of whole seconds, in which an edit made right after a read leaves
    // them as they were.
    for (const auto grain : {std::chrono::nanoseconds(0), std::chrono::nanoseconds(std::chrono::seconds(1))}) {
        SCOPED_TRACE(grain.count());
        const testsupport::ScopedGlobal grained(&Registry::SetFileTimeGrain, grain);
        ASSERT_TRUE(Registry::DeleteKey("Software\\Burst") || !Registry::ReadKey("Software\\Burst"));
        ASSERT_TRUE(Registry::SetText("Software\\Seen", "word", "alt"));
        std::optional<std::string> before = "alt";
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(Registry::GetText("Software\\Seen", "word"), before);
            c.change();
            EXPECT_EQ(Registry::GetText("Software\\Seen", "word"), c.word);
            EXPECT_EQ(Registry::GetBinary("Software\\Burst", "w0").has_value(), c.burst);
            before = c.word;
        }
    }
    EXPECT_TRUE(reg.Messages().empty());
}

// This process reads and writes while another one writes: each change is made on the other's latest values, so
// neither loses any.
TEST(RegistryProcesses, WhileAnotherProcessWritesNeitherLosesTheOthersValues)
{
    kasotest::TempRegistry reg;
    constexpr int kCount = 60;
    const pid_t other = StartWriter("b", kCount, 64);
    ASSERT_GT(other, 0);
    for (int i = 0; i < kCount; ++i) {
        std::vector<uint8_t> data(64, uint8_t(i));
        data[0] = uint8_t(i);
        data[1] = 0;
        ASSERT_TRUE(Registry::SetBinary("Software\\Burst", "a" + std::to_string(i), std::move(data)));
        EXPECT_TRUE(Registry::GetBinary("Software\\Burst", "a" + std::to_string(i)));
    }
    EXPECT_EQ(WaitFor(other), 0);
    EXPECT_EQ(CheckWriterValues("a", 64), std::size_t(kCount));
    EXPECT_EQ(CheckWriterValues("b", 64), std::size_t(kCount));
    // The file itself holds both, as a process that starts now reads it.
    const std::string text = reg.FileText();
    EXPECT_NE(text.find("\"a" + std::to_string(kCount - 1) + "\"="), std::string::npos);
    EXPECT_NE(text.find("\"b" + std::to_string(kCount - 1) + "\"="), std::string::npos);
    EXPECT_TRUE(reg.Messages().empty());
}

TEST(RegistryProcesses, KilledWriterNeverLeavesHalfAFile)
{
    kasotest::TempRegistry reg;
    constexpr int kBytes = 4096;
    int killedMidWrite = 0;
    // Where the kills fall is chance; a kill before each step of a write is made sure of below.
    for (int round = 0; round < 20 && killedMidWrite < 3; ++round) {
        SCOPED_TRACE(round);
        const std::string prefix = "r" + std::to_string(round) + "_";
        const pid_t pid = StartWriter(prefix, 0, kBytes);
        ASSERT_GT(pid, 0);
        const std::string seen = prefix + std::to_string(5 + round % 4);
        while (!Registry::GetValue("Software\\Burst", seen))
            std::this_thread::sleep_for(std::chrono::microseconds(100 + 97 * round));
        kill(pid, SIGKILL);
        EXPECT_TRUE(WIFSIGNALED(WaitFor(pid)));
        // A temporary file left behind means the writer died between starting and renaming a new file.
        if (LeftOver(reg.File()))
            ++killedMidWrite;

        EXPECT_GE(CheckWriterValues(prefix, kBytes), std::size_t(6 + round % 4));
        EXPECT_TRUE(reg.Messages().empty());
        EXPECT_FALSE(std::filesystem::exists(reg.File() + ".bad"));
        // The killed writer's lock died with it.
        ASSERT_TRUE(Registry::SetNumber("Software\\After", "round", round));
        EXPECT_FALSE(LeftOver(reg.File())) << "the next change removes what the killed writer left";
    }
}

// A change killed before each step of writing the file in turn leaves the file before or after it, never
// a broken one, and no lock; the next change removes what the killed one left.
TEST(RegistryProcesses, AChangeKilledAtAnyStepLeavesTheFileBeforeOrAfterIt)
{
    kasotest::TempRegistry reg;
    ASSERT_TRUE(Registry::SetText("Software\\Kill", "before", "1"));
    for (std::size_t step = 0;; ++step) {
        const std::string name = "v" + std::to_string(step);
        const testsupport::KilledSave killed =
            testsupport::KillSaveBeforeStep([&] { Registry::SetText("Software\\Kill", name, "x"); }, step);
        SCOPED_TRACE(killed.where);
        EXPECT_EQ(Registry::GetText("Software\\Kill", "before"), "1");
        const std::optional<std::string> written = Registry::GetText("Software\\Kill", name);
        EXPECT_TRUE(!written || *written == "x");
        EXPECT_TRUE(reg.Messages().empty()) << "the file is whole";
        ASSERT_TRUE(Registry::SetNumber("Software\\After", "step", static_cast<uint32_t>(step))) << "no lock is left";
        EXPECT_FALSE(LeftOver(reg.File())) << "the next change removes what the killed one left";
        if (!killed.killed) {
            EXPECT_EQ(killed.where, "") << "the change ends";
            EXPECT_EQ(written, "x");
            break;
        }
    }
}

} // namespace
