#include "platform/Registry.h"
#include "tests/support/CapturedDebugOutput.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/TempRegistry.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <string>
#include <vector>

namespace {

using kaplat::Registry;

std::vector<uint8_t> Utf16(const std::u16string& text, bool terminated = true)
{
    std::vector<uint8_t> bytes;
    for (char16_t c : text) {
        bytes.push_back(uint8_t(c));
        bytes.push_back(uint8_t(c >> 8));
    }
    if (terminated)
        bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// Uses up the process's file descriptors while it lives, so that every open fails.
class NoFreeDescriptors {
public:
    NoFreeDescriptors()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit low = m_saved;
        low.rlim_cur = 64;
        ::setrlimit(RLIMIT_NOFILE, &low);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            m_fds.push_back(fd);
    }
    ~NoFreeDescriptors()
    {
        for (int fd : m_fds)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &m_saved);
    }
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;

private:
    rlimit m_saved{};
    std::vector<int> m_fds;
};

::ino_t FileInode(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

class RegistryFile : public ::testing::Test {
protected:
    kasotest::TempRegistry reg;
};

TEST_F(RegistryFile, TypedValuesAreWrittenReadablyAndReadBack)
{
    ASSERT_TRUE(Registry::SetText("Software\\Dravenko\\KaVemoV9", "LastProject", "C:\\Bau \"Süd\".vpx"));
    ASSERT_TRUE(Registry::SetNumber("Software\\Dravenko\\KaVemoV9", "AutoSaveIntervall", 10));
    ASSERT_TRUE(Registry::SetBinary("Software\\Dravenko\\KaVemoV9", "OffsetX", {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    ASSERT_TRUE(Registry::SetText("Software\\Dravenko\\KaVemoV9", "", "default"));

    EXPECT_EQ(Registry::GetText("Software\\Dravenko\\KaVemoV9", "LastProject"), "C:\\Bau \"Süd\".vpx");
    EXPECT_EQ(Registry::GetNumber("Software\\Dravenko\\KaVemoV9", "AutoSaveIntervall"), 10u);
    EXPECT_EQ(Registry::GetBinary("Software\\Dravenko\\KaVemoV9", "OffsetX"),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    EXPECT_EQ(Registry::GetText("Software\\Dravenko\\KaVemoV9", ""), "default");

    EXPECT_EQ(reg.FileText(), "Windows Registry Editor Version 5.00\n"
                              "\n[HKEY_CURRENT_USER\\Software]\n"
                              "\n[HKEY_CURRENT_USER\\Software\\Dravenko]\n"
                              "\n[HKEY_CURRENT_USER\\Software\\Dravenko\\KaVemoV9]\n"
                              "\"LastProject\"=\"C:\\\\Bau \\\"Süd\\\".vpx\"\n"
                              "\"AutoSaveIntervall\"=dword:0000000a\n"
                              "\"OffsetX\"=hex:00,00,00,00,00,00,f0,3f\n"
                              "@=\"default\"\n");
    EXPECT_TRUE(reg.Messages().empty());
}

TEST_F(RegistryFile, NamesCompareWithoutCaseAndKeepTheirCase)
{
    ASSERT_TRUE(Registry::SetNumber("Software\\Test", "Value", 1));
    ASSERT_TRUE(Registry::SetNumber("SOFTWARE\\test\\", "VALUE", 2));
    ASSERT_TRUE(Registry::SetNumber("software\\TEST\\gamma", "z", 0));
    ASSERT_TRUE(Registry::CreateKey("Software\\Test\\alpha"));
    ASSERT_TRUE(Registry::CreateKey("Software\\Test\\Beta"));
    ASSERT_TRUE(Registry::SetNumber("Software\\Test", "Another", 3));

    const auto key = Registry::ReadKey("software\\test");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->subKeys, (std::vector<std::string>{"alpha", "Beta", "gamma"}));
    ASSERT_EQ(key->values.size(), 2u);
    EXPECT_EQ(key->values[0].name, "Value");
    EXPECT_EQ(key->values[1].name, "Another");
    EXPECT_EQ(Registry::GetNumber("Software\\Test", "value"), 2u);
    EXPECT_EQ(Registry::ReadKey("")->subKeys, std::vector<std::string>{"Software"});
}

TEST_F(RegistryFile, ValuesTheQuotedFormCannotHoldKeepTheirExactBytes)
{
    const std::vector<Registry::Value> values = {
        {"Control", Registry::Sz, Utf16(u"\x06" "006\x03\r\n")},
        {"Unterminated", Registry::Sz, Utf16(u"ab", false)},
        {"Surrogate", Registry::Sz, Utf16(u"\xD800")},
        {"Odd", Registry::Sz, {'a', 0, 0}},
        {"Expand", Registry::ExpandSz, Utf16(u"%TEMP%")},
        {"Multi", Registry::MultiSz, Utf16(std::u16string(u"a\0bc\0", 5))},
        {"Short", Registry::Dword, {1, 2}},
        {"Empty", Registry::Binary, {}},
        {"Big", Registry::Binary, std::vector<uint8_t>(100, 0xAB)},
    };
    for (const auto& v : values)
        ASSERT_TRUE(Registry::SetValue("K", v.name, v.type, v.data)) << v.name;
    const auto key = Registry::ReadKey("K");
    ASSERT_TRUE(key);
    ASSERT_EQ(key->values.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(key->values[i].name, values[i].name);
        EXPECT_EQ(key->values[i].type, values[i].type) << values[i].name;
        EXPECT_EQ(key->values[i].data, values[i].data) << values[i].name;
    }
    EXPECT_NE(reg.FileText().find("\"Control\"=hex(1):06,00,30,00"), std::string::npos);
    EXPECT_EQ(Registry::GetText("K", "Control"), "\x06" "006\x03\r\n");
}

TEST_F(RegistryFile, DeletesValuesAndWholeKeys)
{
    ASSERT_TRUE(Registry::SetNumber("A\\B\\C\\D", "deep", 1));
    ASSERT_TRUE(Registry::SetNumber("A", "keep", 1));
    ASSERT_TRUE(Registry::SetNumber("A", "drop", 1));

    EXPECT_TRUE(Registry::DeleteValue("A", "DROP"));
    EXPECT_FALSE(Registry::DeleteValue("A", "drop"));
    EXPECT_TRUE(Registry::DeleteKey("a\\b"));
    EXPECT_FALSE(Registry::DeleteKey("A\\B"));
    EXPECT_FALSE(Registry::DeleteKey(""));
    ASSERT_TRUE(Registry::SetNumber("", "top", 1));
    EXPECT_EQ(Registry::GetNumber("\\", "TOP"), 1u);
    EXPECT_TRUE(Registry::DeleteValue("", "top"));

    const auto key = Registry::ReadKey("A");
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->subKeys.empty());
    ASSERT_EQ(key->values.size(), 1u);
    EXPECT_EQ(key->values[0].name, "keep");
}

// The file is written on a change only: a value or key stored already as it is leaves the file alone.
TEST_F(RegistryFile, WhatIsStoredAlreadyIsNotWrittenAgain)
{
    ASSERT_TRUE(Registry::SetNumber("Software\\Same", "n", 5));
    ASSERT_TRUE(Registry::SetText("Software\\Same", "t", "Text"));
    const auto inode = [&] { return FileInode(reg.File()); };
    const ::ino_t written = inode();
    ASSERT_NE(written, 0u);

    EXPECT_TRUE(Registry::SetNumber("Software\\Same", "n", 5));
    EXPECT_TRUE(Registry::SetText("software\\same", "T", "Text"));
    EXPECT_TRUE(Registry::CreateKey("Software\\Same"));
    EXPECT_EQ(inode(), written) << "nothing changed";

    EXPECT_TRUE(Registry::SetNumber("Software\\Same", "n", 6));
    EXPECT_NE(inode(), written);
    EXPECT_EQ(Registry::GetNumber("Software\\Same", "n"), 6u);
    const ::ino_t rewritten = inode();
    EXPECT_TRUE(Registry::SetBinary("Software\\Same", "n", {6, 0, 0, 0})) << "another type is a change";
    EXPECT_NE(inode(), rewritten);
    EXPECT_EQ(Registry::GetNumber("Software\\Same", "n"), std::nullopt);
}

TEST_F(RegistryFile, RefusesNamesTheFileCannotHold)
{
    EXPECT_FALSE(Registry::SetNumber("A\nB", "v", 1));
    EXPECT_FALSE(Registry::SetNumber("A", "v\tw", 1));
    EXPECT_FALSE(Registry::SetText("A", "v", std::string("\xFF\xFE")));
    EXPECT_FALSE(std::filesystem::exists(reg.File()));
}

TEST_F(RegistryFile, ReadsFilesWrittenByHandOrExportedFromWindows)
{
    reg.WriteFileText("\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n"
                      "; settings\r\n"
                      "[hkey_current_user\\Software\\X]\r\n"
                      "\"Num\"=DWORD:0000ABCD\r\n"
                      "\"Bin\"=hex:01,02,\\\r\n"
                      "  03\r\n"
                      "@=\"def\"\r\n");
    EXPECT_EQ(Registry::GetNumber("Software\\X", "Num"), 0xABCDu);
    EXPECT_EQ(Registry::GetBinary("Software\\X", "Bin"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(Registry::GetText("Software\\X", ""), "def");

    const std::u16string exported = u"\xFEFFWindows Registry Editor Version 5.00\r\n\r\n"
                                    u"[HKEY_CURRENT_USER\\Software\\Y]\r\n\"T\"=\"\u00E4\"\r\n";
    std::string bytes;
    for (char16_t c : exported)
        bytes += {char(c & 0xFF), char(c >> 8)};
    reg.WriteFileText(bytes);
    EXPECT_EQ(Registry::GetText("Software\\Y", "T"), "\u00E4");
    EXPECT_TRUE(reg.Messages().empty());
}

TEST_F(RegistryFile, MalformedFileIsSetAsideReportedAndReplacedByDefaults)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"garbage\n", "Zeile 1"},
        {"Windows Registry Editor Version 5.00\n\"v\"=dword:1\n", "Zeile 2"},
        {"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\X]\n", "Zeile 2"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"v\"=dword:123456789\n", "Zeile 3"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"v\"=\"open\n", "Zeile 3"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"v\"=hex:1,2,\\\n", "Zeile 3"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"v\"=hex(2):zz\n", "Zeile 3"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        reg.WriteFileText(cases[i].first);
        EXPECT_FALSE(Registry::GetNumber("X", "v"));
        ASSERT_EQ(reg.Messages().size(), i + 1);
        EXPECT_NE(reg.Messages().back().find(cases[i].second), std::string::npos) << reg.Messages().back();
        const std::string aside = reg.File() + ".bad" + (i ? std::to_string(i) : std::string());
        EXPECT_NE(reg.Messages().back().find(aside), std::string::npos);
        std::ifstream kept(aside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), cases[i].first);
        EXPECT_FALSE(std::filesystem::exists(reg.File()));
    }

    reg.WriteFileText("not a registry\n");
    ASSERT_TRUE(Registry::SetNumber("X", "v", 7));
    EXPECT_EQ(Registry::GetNumber("X", "v"), 7u);
    EXPECT_EQ(reg.Messages().size(), cases.size() + 1);
}

TEST_F(RegistryFile, AFileThatCannotBeReadIsLoggedOnceAndNeitherSetAsideNorOverwritten)
{
    ASSERT_TRUE(Registry::SetNumber("X", "v", 5));
    const std::string saved = reg.FileText();
    const testsupport::CapturedDebugOutput output;
    {
        NoFreeDescriptors exhausted;
        EXPECT_FALSE(Registry::GetNumber("X", "v"));
        EXPECT_FALSE(Registry::GetNumber("X", "v"));
    }
    EXPECT_EQ(reg.FileText(), saved);
    ASSERT_EQ(output.Writes().size(), 1u);
    EXPECT_NE(output.Writes()[0].find("\"" + reg.File() + "\" kann nicht gelesen werden"), std::string::npos)
        << output.Text();
    // The user is told too, once, with the file and the reason.
    ASSERT_EQ(reg.Messages().size(), 1u);
    EXPECT_NE(reg.Messages()[0].find("\"" + reg.File() + "\" kann nicht gelesen werden (Too many open files)"),
              std::string::npos)
        << reg.Messages()[0];
    EXPECT_EQ(Registry::GetNumber("X", "v"), 5u);

    // A folder where the file should be opens but cannot be read; once read again, the file is news again.
    std::filesystem::remove(reg.File());
    std::filesystem::create_directory(reg.File());
    EXPECT_FALSE(Registry::GetNumber("X", "v"));
    EXPECT_FALSE(Registry::SetNumber("X", "w", 1));
    EXPECT_FALSE(Registry::GetNumber("X", "w"));
    EXPECT_EQ(output.Writes().size(), 2u) << output.Text();
    EXPECT_TRUE(std::filesystem::is_directory(reg.File()));
    EXPECT_FALSE(std::filesystem::exists(reg.File() + ".bad"));
    EXPECT_EQ(reg.Messages().size(), 2u);
}

// A file that can be read but not written is told at the first save that fails, with the file and the reason,
// and not again at every further value.
TEST_F(RegistryFile, AFileThatCannotBeWrittenIsToldOnceAtTheSaveThatFails)
{
    ASSERT_TRUE(Registry::SetNumber("X", "v", 5));
    {
        const ScopedFileSizeLimit full(16);
        ASSERT_TRUE(full.IsSet());
        EXPECT_FALSE(Registry::SetNumber("X", "v", 6));
        EXPECT_FALSE(Registry::SetNumber("X", "w", 7));
    }
    ASSERT_EQ(reg.Messages().size(), 1u);
    EXPECT_NE(reg.Messages()[0].find("\"" + reg.File() + "\" kann nicht geschrieben werden (File too large)"),
              std::string::npos)
        << reg.Messages()[0];
    EXPECT_EQ(Registry::GetNumber("X", "v"), 5u);
    EXPECT_TRUE(Registry::SetNumber("X", "v", 6));
    EXPECT_EQ(reg.Messages().size(), 1u);
}

// An editor that writes the file in place, slowly: the half-written file is read again after a short wait and
// taken whole; nothing is set aside and nothing is told.
TEST_F(RegistryFile, AFileAnEditorIsStillWritingIsReadAgainBeforeAnythingIsSetAside)
{
    ASSERT_TRUE(Registry::SetNumber("X", "v", 1));
    ASSERT_TRUE(Registry::SetNumber("X", "other", 9));
    const std::string whole = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\X]\n\"other\"=dword:9\n"
                              "\"v\"=dword:00000002\n";
    const std::size_t half = whole.size() - 10;
    {
        std::ofstream file(reg.File(), std::ios::binary | std::ios::trunc);
        file << whole.substr(0, half);
    }
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, reg.File().c_str(), IN_OPEN), 0);
    std::thread editor([&] {
        // The program opens the half-written file; the editor takes a moment more for the rest.
        alignas(inotify_event) char events[sizeof(inotify_event) + NAME_MAX + 1];
        ASSERT_GT(::read(watch, events, sizeof events), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ofstream(reg.File(), std::ios::binary | std::ios::app) << whole.substr(half);
    });
    EXPECT_EQ(Registry::GetNumber("X", "v"), 2u);
    editor.join();
    ::close(watch);
    EXPECT_EQ(Registry::GetNumber("X", "other"), 9u);
    EXPECT_TRUE(reg.Messages().empty());
    EXPECT_FALSE(std::filesystem::exists(reg.File() + ".bad"));
}

// What is set aside is told, and the settings that could be read of it are kept.
TEST_F(RegistryFile, TheReadableSettingsOfAMalformedFileAreKept)
{
    reg.WriteFileText("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\KaVemo]\n"
                      "\"PointId\"=dword:0000002a\n\"ComPort\"=\"/dev/ttyUSB0\n\"Laser\"=dword:1\n"
                      "[HKEY_CURRENT_USER\\Software\\Broken\n\"Lost\"=dword:1\n");
    EXPECT_EQ(Registry::GetNumber("Software\\KaVemo", "PointId"), 42u);
    EXPECT_EQ(Registry::GetNumber("Software\\KaVemo", "Laser"), 1u);
    EXPECT_FALSE(Registry::GetText("Software\\KaVemo", "ComPort"));
    EXPECT_FALSE(Registry::GetNumber("Software\\Broken", "Lost"));
    ASSERT_EQ(reg.Messages().size(), 1u);
    EXPECT_NE(reg.Messages()[0].find("\"" + reg.File() + ".bad\""), std::string::npos) << reg.Messages()[0];
    EXPECT_NE(reg.Messages()[0].find("Zeile 5"), std::string::npos) << reg.Messages()[0];
    EXPECT_NE(reg.Messages()[0].find("übernommen"), std::string::npos) << reg.Messages()[0];
    // The new file holds them, so that a save of one value does not lose the others.
    ASSERT_TRUE(Registry::SetNumber("Software\\KaVemo", "Laser", 0));
    EXPECT_NE(reg.FileText().find("\"PointId\"=dword:0000002a"), std::string::npos) << reg.FileText();
}

} // namespace
