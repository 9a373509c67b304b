#include "ScopedCurrentPath.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedTempFolder.h"

#include "core/util/KaTextCodec.h"
#include "core/util/KaWorkingDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class KaWorkingDirectoryTest : public ::testing::Test {
protected:
    // Makes the current directory one that has been deleted, where no file can be created.
    void EnterDeletedFolder()
    {
        const std::string doomed = m_folder.Path("doomed");
        fs::create_directory(doomed);
        fs::current_path(doomed);
        fs::remove(doomed);
    }

    std::size_t EntryCount(const std::string& folder)
    {
        std::size_t count = 0;
        for (auto it = fs::directory_iterator(folder); it != fs::directory_iterator(); ++it)
            ++count;
        return count;
    }

    ScopedCurrentPath m_restore;
    ScopedTempFolder m_folder;
};

TEST_F(KaWorkingDirectoryTest, ProbeLeavesNothingBehind)
{
    fs::current_path(m_folder.Path());
    EXPECT_TRUE(IsCurrentPathWriteable());
    EXPECT_EQ(EntryCount(m_folder.Path()), 0u);
}

TEST_F(KaWorkingDirectoryTest, ProbeLeavesAnExistingFileOfItsNameAlone)
{
    fs::current_path(m_folder.Path());
    std::ofstream(m_folder.Path("KasotestWrite.txt")) << "mine\n";

    EXPECT_TRUE(IsCurrentPathWriteable());
    std::ostringstream text;
    text << std::ifstream(m_folder.Path("KasotestWrite.txt")).rdbuf();
    EXPECT_EQ(text.str(), "mine\n");
    EXPECT_EQ(EntryCount(m_folder.Path()), 1u);
}

TEST_F(KaWorkingDirectoryTest, UnwritableFolderGivesWayToTheTemporaryFolder)
{
    const std::string temp = m_folder.Path("temp");
    fs::create_directory(temp);
    const ScopedEnvironment tmpdir("TMPDIR", temp.c_str());

    fs::current_path(m_folder.Path());
    EXPECT_TRUE(SetCurrentPathToWriteAblePath());
    EXPECT_EQ(fs::current_path(), fs::path(m_folder.Path())); // writable: stays

    EnterDeletedFolder();
    EXPECT_FALSE(IsCurrentPathWriteable());
    EXPECT_TRUE(SetCurrentPathToWriteAblePath());
    EXPECT_EQ(fs::current_path(), fs::path(temp));
    EXPECT_EQ(EntryCount(temp), 0u);
}

TEST_F(KaWorkingDirectoryTest, SetCurrentPathToTakesBothSeparatorsAndFallsBack)
{
    const std::string temp = m_folder.Path("temp");
    const std::string umlaut = m_folder.Path("Gr\xC3\xBC" "n");
    fs::create_directories(m_folder.Path("job/site"));
    fs::create_directory(temp);
    fs::create_directory(umlaut);
    const ScopedEnvironment tmpdir("TMPDIR", temp.c_str());

    SetCurrentPathTo(string2wstring(m_folder.Path()) + L"\\job\\site");
    EXPECT_EQ(fs::current_path(), fs::path(m_folder.Path("job/site")));

    SetCurrentPathTo(umlaut);
    EXPECT_EQ(fs::current_path(), fs::path(umlaut));

    // A folder that cannot be entered leaves an unwritable current directory: the temporary folder wins.
    EnterDeletedFolder();
    SetCurrentPathTo(m_folder.Path("missing"));
    EXPECT_EQ(fs::current_path(), fs::path(temp));
}

} // namespace
