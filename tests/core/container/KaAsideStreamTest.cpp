/*
 * Exercises a stream that writes to a new file beside its target and puts it in the target's place
 * on request. Finish completes the new file, Commit then replaces the target, and destruction
 * without Commit discards the new file. The tests look at the folder's entries as well as the
 * contents, so leftovers are noticed.
 */
#include "core/container/KaAsideStream.h"

#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

std::string Content(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A set is used because a directory is listed in no defined order.
std::set<std::string> Entries(const ScopedTempFolder& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(KaAsideStream, FinishedFilesReplaceTheirTargetsOnlyWhenCommitted)
{
    ScopedTempFolder folder;
    std::ofstream(folder.Path("a.txt")) << "old a";
    std::ofstream(folder.Path("b.txt")) << "old b";
    {
        KaAsideStream a(folder.Path("a.txt"));
        KaAsideStream b(folder.Path("b.txt"));
        a << "new a";
        b << "new b";
        EXPECT_TRUE(a.Finish());
        EXPECT_TRUE(b.Finish());
        EXPECT_TRUE(a.Finish()) << "finishing twice does no harm";
        EXPECT_EQ(Content(folder.Path("a.txt")), "old a");
        EXPECT_EQ(Entries(folder).size(), 4u) << "both new files wait beside their targets";
        EXPECT_TRUE(a.Commit());
        // b is never committed: its new file goes with it.
    }
    EXPECT_EQ(Content(folder.Path("a.txt")), "new a");
    EXPECT_EQ(Content(folder.Path("b.txt")), "old b");
    EXPECT_EQ(Entries(folder), (std::set<std::string>{"a.txt", "b.txt"}));
}

TEST(KaAsideStream, AFileThatCannotReplaceItsTargetIsRemoved)
{
    ScopedTempFolder folder;
    // The target is a folder, so writing beside it works and the failure comes at Commit.
    std::filesystem::create_directory(folder.Path("taken"));
    {
        KaAsideStream stream(folder.Path("taken"));
        stream << "text";
        EXPECT_TRUE(stream.Finish());
        EXPECT_FALSE(stream.Commit()) << "a folder cannot be replaced by a file";
    }
    EXPECT_EQ(Entries(folder), (std::set<std::string>{"taken"}));

    // Without a parent folder no new file can be created. Construction and writing stay quiet
    // about it; Finish is the first to report it, and Commit must fail as well.
    KaAsideStream nowhere(folder.Path("missing/file"));
    nowhere << "text";
    EXPECT_FALSE(nowhere.Finish());
    EXPECT_FALSE(nowhere.Commit());
}

} // namespace
