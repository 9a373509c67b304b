#include "core/util/KaPath.h"
#include "core/util/KaPathCrc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PartsCase {
    std::wstring path;
    std::wstring filename;
    std::wstring extension;
    std::wstring stem;
    std::wstring parent;
};

TEST(KaPath, TakesPathsApart)
{
    const PartsCase cases[] = {
        {L"C:\\a\\b.txt", L"b.txt", L".txt", L"b", L"C:\\a"},
        {L"C:/a/b.tar.gz", L"b.tar.gz", L".gz", L"b.tar", L"C:/a"},
        {L"C:\\a\\b", L"b", L"", L"b", L"C:\\a"},
        {L"C:\\a.d\\b", L"b", L"", L"b", L"C:\\a.d"}, // a dot in a folder is no extension
        {L"/home/u\\mixed.coo", L"mixed.coo", L".coo", L"mixed", L"/home/u"},
        {L"b.txt", L"b.txt", L".txt", L"b", L""},
        {L"C:b.txt", L"b.txt", L".txt", L"b", L"C:"},
        {L"C:\\a\\", L".", L"", L".", L"C:\\a"}, // trailing separator
        {L"/home/u//", L".", L"", L".", L"/home/u"},
        {L"C:\\a", L"a", L"", L"a", L"C:\\"}, // the root stays
        {L"/x", L"x", L"", L"x", L"/"},
        {L"C:\\", L"\\", L"", L"\\", L"C:"},
        {L"/", L"/", L"", L"/", L""},
        {L"\\\\server\\share\\f.txt", L"f.txt", L".txt", L"f", L"\\\\server\\share"},
        {L"/home/u/.profile", L".profile", L".profile", L"", L"/home/u"}, // dot-file: all extension
        {L"..", L"..", L"", L"..", L""},
        {L"", L"", L"", L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        EXPECT_EQ(KaGetFilename(c.path), c.filename);
        EXPECT_EQ(KaGetExtension(c.path), c.extension);
        EXPECT_EQ(KaGetFilenameNoExt(c.path), c.stem);
        EXPECT_EQ(KaGetPath(c.path), c.parent);
    }
}

// A path, a second text given with it, and the expected result.
struct PathAndText {
    std::wstring path;
    std::wstring text;
    std::wstring expected;
};

TEST(KaPath, ChangesExtensionInPlace)
{
    const PathAndText cases[] = {
        {L"C:\\a\\b.txt", L".coo", L"C:\\a\\b.coo"},
        {L"C:\\a\\b.txt", L"coo", L"C:\\a\\b.coo"},
        {L"C:\\a\\b.txt", L"", L"C:\\a\\b"},
        {L"C:\\a\\b", L".coo", L"C:\\a\\b.coo"},
        {L"C:\\a.d\\b", L"coo", L"C:\\a.d\\b.coo"},
        {L"/job/site.tar.gz", L"coo2", L"/job/site.tar.coo2"},
    };
    for (const auto& c : cases) {
        std::wstring path = c.path;
        KaChangeFileExtension(path, c.text);
        EXPECT_EQ(path, c.expected) << std::string(c.path.begin(), c.path.end());
    }
}

TEST(KaPath, JoinsWithSlashOnlyWhereNeeded)
{
    const PathAndText cases[] = { // directory, name, joined
        {L"C:\\a", L"b.txt", L"C:\\a/b.txt"},
        {L"C:\\a\\", L"b.txt", L"C:\\a\\b.txt"},
        {L"/home/u/", L"b.txt", L"/home/u/b.txt"},
        {L"C:", L"b.txt", L"C:b.txt"},
        {L"C:\\a", L"", L"C:\\a"},
        {L"", L"b.txt", L"b.txt"},
        {L"/home/u", L"\\sub\\b.txt", L"/home/u\\sub\\b.txt"},
        {L"/home/u", L"/b.txt", L"/home/u/b.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KaMakeFilename(c.path, c.text), c.expected) << std::string(c.text.begin(), c.text.end());
}

TEST(KaPath, NativePathIsUtf8WithSlashes)
{
    EXPECT_EQ(KaToNativePath(L"C:\\M\u00FCller\\a.coo"), "C:/M\xC3\xBCller/a.coo");
    EXPECT_EQ(KaToNativePath(L"/home/u/b"), "/home/u/b");
}

TEST(KaPathCrc, NamesTheFolderNotTheFile)
{
    struct Case {
        std::wstring path;
        std::wstring crc;
    };
    const Case cases[] = {
        {L"C:\\x\\1.txt", L"407E325A"},
        {L"C:\\x\\2.txt", L"407E325A"},
        {L"C:/x/1.txt", L"407E325A"},
        {L"C:\\x\\", L"407E325A"},
        {L"C:\\data\\job\\points.coo", L"6A3FFA5E"},
        {L"points.coo", L"00000000"},
        {L"/home/u/a.coo", L"C2AB08E3"},
        {L"C:\\M\u00FCller\\a.coo", L"DFD32BEB"},
        {L"C:\\\U0001F600\\a.coo", L"8761858B"}, // outside the basic plane: a surrogate pair
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPathCRC(c.path), c.crc) << std::string(c.path.begin(), c.path.end());
}

TEST(KaPathCrc, BuildsNamesFromTheCrc)
{
    EXPECT_EQ(MakePathCrcDir(L"/out/cache", L"C:\\x\\1.txt"), L"/out/cache_407E325A");
    EXPECT_EQ(MakeOutputPathCRCFilename(L"/out", L"img", L"C:\\x\\1.txt"), L"/out/img_407E325A/1.txt");
    EXPECT_EQ(MakeOutputPathCRCFilename(L"/out/", L"img", L"points.coo"), L"/out/img_00000000/points.coo");
}

} // namespace
