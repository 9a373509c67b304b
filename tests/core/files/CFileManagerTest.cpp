#include "tests/support/ScopedTempFolder.h"

#include "core/files/CFileManager.h"
#include "core/util/KaTextCodec.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// name -> kind of every listed node.
std::map<std::string, int> Listed(const std::vector<CFileNode>& nodes)
{
    std::map<std::string, int> listed;
    for (const auto& node : nodes)
        listed[wstring2string(node.name)] = node.kind;
    return listed;
}

CFileNode Node(const wchar_t* name, CFileNode::Kind kind)
{
    CFileNode node;
    node.name = name;
    node.kind = kind;
    return node;
}

std::wstring Names(std::vector<CFileNode> nodes)
{
    CFileManager::Sort(nodes);
    std::wstring names;
    for (const auto& node : nodes)
        names += (names.empty() ? L"" : L"|") + node.name;
    return names;
}

class CFileManagerTest : public ::testing::Test {
protected:
    std::string P(const std::string& name) const { return m_folder.Path(name); }
    std::wstring W(const std::string& name) const { return m_folder.WidePath(name); }

    ScopedTempFolder m_folder;
};

TEST_F(CFileManagerTest, SymbolicLinksToFoldersAreNeitherListedIntoNorDeletedThrough)
{
    fs::create_directories(P("outside/inner"));
    Write(P("outside/keep.txt"), "keep");
    Write(P("outside/inner/deep.txt"), "deep");
    fs::create_directories(P("tree/sub"));
    Write(P("tree/a.txt"), "12345");
    Write(P("tree/sub/b.txt"), "123");
    fs::create_directory_symlink(P("outside"), P("tree/sub/link"));
    fs::create_directory_symlink(P("tree"), P("tree/sub/loop")); // would never end if followed

    std::vector<CFileNode> nodes;
    unsigned total = 0;
    ASSERT_EQ(CFileManager::FindFiles(nodes, true, W("tree"), L"", &total, true), 0);
    const std::map<std::string, int> expected = {
        {P("tree/a.txt"), CFileNode::File},
        {P("tree/sub"), CFileNode::Folder},
        {P("tree/sub/b.txt"), CFileNode::File},
        {P("tree/sub/link"), CFileNode::Folder},
        {P("tree/sub/loop"), CFileNode::Folder},
    };
    EXPECT_EQ(Listed(nodes), expected);
    EXPECT_EQ(total, 8u);

    // Deleting a link named directly removes the link only.
    ASSERT_EQ(CFileManager::DeleteFolder(W("tree/sub/loop"), true), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(P("tree/sub/loop"))));
    EXPECT_TRUE(fs::exists(P("tree/a.txt")));

    ASSERT_EQ(CFileManager::DeleteFolder(W("tree"), true), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(P("tree"))));
    EXPECT_EQ(Read(P("outside/keep.txt")), "keep");
    EXPECT_EQ(Read(P("outside/inner/deep.txt")), "deep");
}

TEST_F(CFileManagerTest, PathSizeAndSortCases)
{
    const std::string base = m_folder.Path() + "/";
    struct Case {
        std::string what;
        std::function<std::wstring()> actual;
        std::wstring expected;
    };
    auto root = [](const wchar_t* path) { return [=] { return std::wstring(CFileManager::isRoot(path) ? L"root" : L"no"); }; };
    auto up = [](const wchar_t* path) { return [=] { return CFileManager::oneFolderUp(path); }; };
    auto nice = [](unsigned bytes) { return [=] { return CFileManager::GetAsNiceString(bytes); }; };
    auto create = [](std::wstring path) { return [=] { return std::to_wstring(CFileManager::CreateFolders(path)); }; };
    const std::wstring wideBase = string2wstring(base);

    const Case cases[] = {
        {"nice 0", nice(0), L"0 Byte"},
        {"nice 1024", nice(1024), L"1024 Byte"},
        {"nice 1025", nice(1025), L"1,025 Byte (1.00 KB)"},
        {"nice 1536", nice(1536), L"1,536 Byte (1.50 KB)"},
        {"nice 1048576", nice(1048576), L"1,048,576 Byte (1024.00 KB)"},
        {"nice 1048577", nice(1048577), L"1,048,577 Byte (1.00 MB)"},
        {"nice 1073741825", nice(1073741825), L"1,073,741,825 Byte (1.00 GB)"},
        {"nice max", nice(4294967295u), L"4,294,967,295 Byte (4.00 GB)"},
        {"sort folders first", [] { return Names({Node(L"b.txt", CFileNode::File), Node(L"Z", CFileNode::Folder),
                                                  Node(L"a.txt", CFileNode::File), Node(L"..", CFileNode::UpFolder)}); },
         L"..|Z|a.txt|b.txt"},
        {"sort case and prefix", [] { return Names({Node(L"ab", CFileNode::File), Node(L"a", CFileNode::File),
                                                    Node(L"B", CFileNode::File)}); },
         L"B|a|ab"},
        // U+FF5A is one UTF-16 unit above the surrogate a character outside the basic plane starts with.
        {"sort by UTF-16 units", [] { return Names({Node(L"\uFF5A", CFileNode::File), Node(L"\U0001F600", CFileNode::File),
                                                    Node(L"z", CFileNode::File)}); },
         L"z|\U0001F600|\uFF5A"},
        {"root C:\\", root(L"C:\\"), L"root"},
        {"root C:", root(L"C:"), L"root"},
        {"root \\", root(L"\\"), L"root"},
        {"root /", root(L"/"), L"root"},
        {"root //", root(L"//"), L"root"},
        {"root C:\\data", root(L"C:\\data"), L"no"},
        {"root \\\\server\\share", root(L"\\\\server\\share"), L"no"},
        {"root /home", root(L"/home"), L"no"},
        {"root empty", root(L""), L"no"},
        {"up C:\\a\\b", up(L"C:\\a\\b"), L"C:/a"},
        {"up C:\\a", up(L"C:\\a"), L"C:"},
        {"up C:\\", up(L"C:\\"), L"C:"},
        {"up C:\\a\\", up(L"C:\\a\\"), L"C:/a"},
        {"up mixed runs", up(L"/home//u\\x"), L"/home/u"},
        {"up /a", up(L"/a"), L"/"},
        {"up /", up(L"/"), L"/"},
        {"up network", up(L"\\\\server\\share"), L"/server"},
        {"up one element", up(L"a"), L"a"},
        {"create a/b/x.txt", create(wideBase + L"a\\b/x.txt"), L"2"},
        {"create again", create(wideBase + L"a/b/x.txt"), L"0"},
        {"create a/c/", create(wideBase + L"a/c/"), L"1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual(), c.expected) << c.what;
    EXPECT_TRUE(fs::is_directory(base + "a/b"));
    EXPECT_TRUE(fs::is_directory(base + "a/c"));
    EXPECT_FALSE(fs::exists(base + "a/b/x.txt"));
}

TEST_F(CFileManagerTest, ListingFiltersByExactExtensionAndSkipsHiddenEntries)
{
    for (const char* name : {"a.txt", "b.TXT", "c.txt.bak", "d", ".config"})
        Write(P(name), "xy");
    Write(P("txt"), "xyz"); // no dot: the whole name is compared
    fs::create_directories(P("sub.dir/deeper"));
    Write(P("sub.dir/e.txt"), "1234");
    Write(P("sub.dir/deeper/f.txt"), "12345");
    fs::create_directories(P(".git"));
    Write(P(".git/g.txt"), "1");

    struct Case {
        std::wstring extension;
        bool fullPath;
        bool recursive;
        std::map<std::string, int> expected;
        unsigned total;
    };
    const Case cases[] = {
        {L"txt", true, false, {{P("a.txt"), 0}, {P("txt"), 0}, {P("sub.dir"), 1}}, 5},
        {L"txt", false, false, {{"a.txt", 0}, {"txt", 0}, {P("sub.dir"), 1}}, 5},
        {L".txt", false, false, {{P("sub.dir"), 1}}, 0},
        {L"", false, false,
         {{"a.txt", 0}, {"b.TXT", 0}, {"c.txt.bak", 0}, {"d", 0}, {"txt", 0}, {P("sub.dir"), 1}}, 11},
        {L"txt", false, true,
         {{"a.txt", 0}, {"txt", 0}, {"e.txt", 0}, {"f.txt", 0}, {P("sub.dir"), 1}, {P("sub.dir/deeper"), 1}}, 14},
    };
    for (const auto& c : cases) {
        std::vector<CFileNode> nodes;
        unsigned total = 100;
        ASSERT_EQ(CFileManager::FindFiles(nodes, c.fullPath, W(""), c.extension, &total, c.recursive), 0);
        EXPECT_EQ(Listed(nodes), c.expected) << wstring2string(c.extension) << " recursive " << c.recursive;
        EXPECT_EQ(total, 100 + c.total) << wstring2string(c.extension) << " recursive " << c.recursive;
    }
}

TEST_F(CFileManagerTest, NodesCarrySizeAndWriteTimeAndAcceptBackslashes)
{
    Write(P("a.coo"), "123456");
    // 2001-01-01 00:00:00.5 UTC
    const struct timespec times[2] = {{978307200, 500000000}, {978307200, 500000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, P("a.coo").c_str(), times, 0), 0);

    std::wstring folder = W("");
    folder.back() = L'\\'; // the folder, written with a trailing backslash
    std::vector<CFileNode> nodes;
    ASSERT_EQ(CFileManager::FindFiles(nodes, true, folder, L"coo", nullptr, false), 0);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].name, folder + L"a.coo");
    EXPECT_EQ(nodes[0].size, 6u);
    EXPECT_EQ(nodes[0].lastWriteTime, 126227808005000000u); // Windows FILETIME of that instant

    std::vector<CFileNode> none;
    EXPECT_EQ(CFileManager::FindFiles(none, true, W("missing"), L"", nullptr, true), 0);
    EXPECT_TRUE(none.empty());
}

TEST_F(CFileManagerTest, DeleteFolderCases)
{
    struct Case {
        std::string what;
        std::function<void(const std::string& folder)> make;
        bool recursive;
        int result;
        std::vector<std::string> left; // below the folder; "." is the folder itself
    };
    const Case cases[] = {
        {"recursive", [](const std::string& f) { fs::create_directories(f + "/s/t"); Write(f + "/a", "1"); Write(f + "/s/t/b", "2"); },
         true, 0, {}},
        {"not recursive keeps folders",
         [](const std::string& f) { fs::create_directories(f + "/s"); Write(f + "/a", "1"); Write(f + "/s/b", "2"); },
         false, 0, {".", "s", "s/b"}},
        {"hidden file stays", [](const std::string& f) { fs::create_directories(f); Write(f + "/.config", "1"); Write(f + "/a", "1"); },
         true, ENOTEMPTY, {".", ".config"}},
        {"read-only folder and file",
         [](const std::string& f) {
             fs::create_directories(f + "/s");
             Write(f + "/s/a", "1");
             ::chmod((f + "/s/a").c_str(), 0444);
             ::chmod((f + "/s").c_str(), 0555);
         },
         true, 0, {}},
        {"missing", [](const std::string&) {}, true, ENOENT, {}},
        {"a file", [](const std::string& f) { Write(f, "1"); }, true, 0, {"."}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string folder = P("case" + std::to_string(n++));
        c.make(folder);
        EXPECT_EQ(CFileManager::DeleteFolder(string2wstring(folder), c.recursive), c.result) << c.what;
        std::vector<std::string> left;
        if (fs::exists(folder))
            left.push_back(".");
        if (fs::is_directory(folder)) {
            for (const auto& entry : fs::recursive_directory_iterator(folder))
                left.push_back(fs::relative(entry.path(), folder).string());
        }
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left) << c.what;
    }
}

TEST_F(CFileManagerTest, WritableProbeLeavesNoTraceAndSparesAFileOfItsName)
{
    EXPECT_TRUE(CFileManager::isWriteAble(W("")));
    EXPECT_TRUE(fs::is_empty(m_folder.Path()));

    Write(P("isWritable.txt"), "the user's own");
    EXPECT_TRUE(CFileManager::isWriteAble(string2wstring(m_folder.Path())));
    EXPECT_EQ(Read(P("isWritable.txt")), "the user's own");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.Path()), fs::directory_iterator()), 1);

    EXPECT_FALSE(CFileManager::isWriteAble(W("missing")));
}

} // namespace
