#include "ScopedCurrentPath.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedTempFolder.h"
#include "TextShape.h"

#include "core/util/KaFileAccess.h"
#include "core/util/KaFileTime.h"
#include "core/util/KaTextCodec.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class KaFileAccessTest : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_folder.Path(name), std::ios::binary) << text;
    }

    std::string Read(std::FILE* file)
    {
        std::string text;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, file))
            text += buffer;
        std::fclose(file);
        return text;
    }

    ScopedTempFolder m_folder;
};

TEST_F(KaFileAccessTest, ExistFileFindsFilesAndFoldersInAnyLetterCase)
{
    Write("Points.COO", "1");
    Write("M\xC3\xBCller.coo", "2");
    std::filesystem::create_directory(m_folder.Path("Job"));

    struct Case {
        std::string name;
        bool exists;
    };
    const Case cases[] = {
        {"Points.COO", true},
        {"points.coo", true},
        {"M\xC3\x9CLLER.COO", true}, // upper-case umlaut
        {"Job", true},
        {"JOB", true},
        {"missing.coo", false},
        {"Points.COO/x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KaExistFile(m_folder.WidePath(c.name)), c.exists) << c.name;

    // Windows-style separators lead to the same file.
    std::wstring windowsStyle = m_folder.WidePath("points.coo");
    windowsStyle[windowsStyle.rfind(L'/')] = L'\\';
    EXPECT_TRUE(KaExistFile(windowsStyle));
    EXPECT_FALSE(KaExistFile(L""));
}

TEST_F(KaFileAccessTest, ResolveTakesOnlyAUniqueMatch)
{
    Write("a.COO", "1");
    Write("A.coo", "2");
    Write("b.Coo", "3");
    EXPECT_EQ(KaResolvePathNoCase(m_folder.WidePath("a.COO")), m_folder.Path("a.COO")); // exact name wins
    EXPECT_EQ(KaResolvePathNoCase(m_folder.WidePath("A.COO")), m_folder.Path("A.COO")); // ambiguous
    EXPECT_FALSE(KaExistFile(m_folder.WidePath("A.COO")));
    EXPECT_EQ(KaResolvePathNoCase(m_folder.WidePath("B.COO")), m_folder.Path("b.Coo"));
}

TEST_F(KaFileAccessTest, ResolveLooksInTheCurrentFolderForABareName)
{
    ScopedCurrentPath restore;
    std::filesystem::current_path(m_folder.Path());
    Write("Site.VPX", "1");
    EXPECT_EQ(KaResolvePathNoCase(L"site.vpx"), "Site.VPX");
}

TEST_F(KaFileAccessTest, OpenFileUtf8ReadsInAnyCaseAndWritesTheNameGiven)
{
    Write("Stamm.COO", "old\n");
    const std::string asked = m_folder.Path("stamm.coo");

    std::FILE* in = KaOpenFileUtf8(asked.c_str(), "r");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(Read(in), "old\n");

    // Writing creates the name as given and leaves the other file alone.
    std::FILE* out = KaOpenFileUtf8(asked.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs("new\n", out);
    std::fclose(out);
    EXPECT_EQ(Read(KaOpenFileUtf8(m_folder.Path("Stamm.COO").c_str(), "rb")), "old\n");
    EXPECT_EQ(Read(KaOpenFileUtf8(asked.c_str(), "r")), "new\n");

    const std::string umlaut = m_folder.Path("\xC3\xA4nderung.txt");
    std::FILE* created = KaOpenFileUtf8(umlaut.c_str(), "w");
    ASSERT_NE(created, nullptr);
    std::fclose(created);
    EXPECT_TRUE(std::filesystem::exists(umlaut));

    EXPECT_EQ(KaOpenFileUtf8(m_folder.Path("none.txt").c_str(), "r"), nullptr);
    EXPECT_EQ(KaOpenFileUtf8(nullptr, "r"), nullptr);
    EXPECT_EQ(KaOpenFileUtf8(asked.c_str(), nullptr), nullptr);
}

TEST_F(KaFileAccessTest, FileTimeTextsInLocalTime)
{
    const ScopedEnvironment utc("TZ", "UTC");
    Write("Times.txt", "x");
    const timespec times[2] = {{1700000000, 0}, {1600000000, 0}}; // access, write
    ASSERT_EQ(::utimensat(AT_FDCWD, m_folder.Path("Times.txt").c_str(), times, 0), 0);

    EXPECT_EQ(KaGetFileTimeAsString(m_folder.WidePath("times.txt"), 1), L"2023-11-14  22:13:20");
    EXPECT_EQ(KaGetFileTimeAsString(m_folder.WidePath("Times.txt"), 2), L"2020-09-13  12:26:40");

    // Creation: the birth time where the file system keeps one, else the last write.
    const std::wstring created = KaGetFileTimeAsString(m_folder.WidePath("Times.txt"), 0);
    EXPECT_TRUE(HasShape(created, L"9999-99-99  99:99:99")) << wstring2string(created);

    EXPECT_EQ(KaGetFileTimeAsString(m_folder.WidePath("missing.txt"), 2), L"");
}

} // namespace
