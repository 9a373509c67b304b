#include "tests/support/ScopedTempFolder.h"

#include "core/files/KaMemoryMap.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>

namespace fs = std::filesystem;

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace memory_map_test {
namespace {

static_assert(!std::is_copy_constructible_v<KaMemoryMap> && !std::is_copy_assignable_v<KaMemoryMap>);
static_assert(std::is_nothrow_move_constructible_v<KaMemoryMap> && std::is_nothrow_move_assignable_v<KaMemoryMap>);

constexpr std::uint64_t kSize = 4096;

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

std::string Mapped(KaMemoryMap& map)
{
    return std::string(static_cast<const char*>(map.GetMemoryPtr()), map.MemoryMapMemorySize());
}

class KaMemoryMapTest : public ::testing::Test {
protected:
    ScopedTempFolder m_folder;
};

TEST_F(KaMemoryMapTest, CreatedMapWrittenAndReopenedReadOnlyGivesTheSameBytes)
{
    const std::string expected = Pattern(kSize);
    {
        KaMemoryMap map(m_folder.WidePath("cloud.bin"), kSize);
        ASSERT_TRUE(map.IsMemoryMapOpen()) << map.GetSystemError();
        EXPECT_EQ(map.MemoryMapMemorySize(), kSize);
        EXPECT_EQ(map.MemoryMapFileSize(), kSize);
        std::memcpy(map.GetMemoryPtr(), expected.data(), expected.size());
        EXPECT_EQ(map.GetMemoryPtr(100), static_cast<char*>(map.GetMemoryPtr()) + 100);
        map.CloseMemoryMap();
        EXPECT_FALSE(map.IsMemoryMapOpen());
        EXPECT_EQ(map.GetMemoryPtr(), nullptr);
        EXPECT_EQ(map.MemoryMapMemorySize(), 0u);
    }
    EXPECT_EQ(Read(m_folder.Path("cloud.bin")), expected);

    // Found in another letter case and with a Windows separator.
    std::wstring name = m_folder.WidePath("CLOUD.bin");
    name[name.rfind(L'/')] = L'\\';
    KaMemoryMap map(name, true);
    ASSERT_TRUE(map.IsMemoryMapOpen()) << map.GetSystemError();
    EXPECT_TRUE(map.IsReadOnly());
    EXPECT_EQ(map.MemoryMapFileSize(), kSize);
    EXPECT_EQ(Mapped(map), expected);
}

TEST_F(KaMemoryMapTest, FailuresGiveTheirCodesAndLeaveTheMapClosed)
{
    Write(m_folder.Path("empty.bin"), "");
    Write(m_folder.Path("full.bin"), "abc");
    fs::create_directory(m_folder.Path("folder"));

    struct Case {
        const char* what;
        bool create;
        std::string name;
        std::uint64_t size;
        KaMemoryMap::Error error;
        int systemError;
    };
    const Case cases[] = {
        {"open missing", false, "missing.bin", 0, KaMemoryMap::FileError, ENOENT},
        {"open empty", false, "empty.bin", 0, KaMemoryMap::EmptyFile, 0},
        {"open folder", false, "folder", 0, KaMemoryMap::FileError, EISDIR},
        {"create size 0", true, "zero.bin", 0, KaMemoryMap::MappingError, EINVAL},
        {"create in missing folder", true, "no/such.bin", kSize, KaMemoryMap::FileError, ENOENT},
    };
    for (const auto& c : cases) {
        for (bool readOnly : {false, true}) {
            KaMemoryMap map(m_folder.WidePath("full.bin"), true);
            ASSERT_TRUE(map.IsMemoryMapOpen());
            const bool done = c.create ? map.CreateMemoryMap(m_folder.WidePath(c.name), c.size)
                                       : map.OpenMemoryMap(m_folder.WidePath(c.name), readOnly);
            EXPECT_FALSE(done) << c.what;
            EXPECT_EQ(map.GetError(), c.error) << c.what;
            EXPECT_EQ(map.GetSystemError(), c.systemError) << c.what;
            EXPECT_FALSE(map.IsMemoryMapOpen()) << c.what;
            EXPECT_EQ(map.GetMemoryPtr(), nullptr) << c.what;
            EXPECT_EQ(map.MemoryMapFileSize(), 0u) << c.what;
        }
    }
    // A failed create left the file empty, as the Windows mapping of size 0 does.
    EXPECT_EQ(fs::file_size(m_folder.Path("zero.bin")), 0u);
}

TEST_F(KaMemoryMapTest, WritesThroughAReadWriteMapReachTheFile)
{
    Write(m_folder.Path("points.bin"), "0123456789");
    {
        KaMemoryMap map(m_folder.WidePath("points.bin"), false);
        ASSERT_TRUE(map.IsMemoryMapOpen());
        EXPECT_FALSE(map.IsReadOnly());
        static_cast<char*>(map.GetMemoryPtr(3))[0] = 'x';
    }
    EXPECT_EQ(Read(m_folder.Path("points.bin")), "012x456789");
}

// The file may only be read by the process; a child made from root becomes an ordinary user first.
TEST_F(KaMemoryMapTest, AFileThatMayOnlyBeReadIsMappedForReading)
{
    Write(m_folder.Path("locked.bin"), "read me");
    ASSERT_EQ(::chmod(m_folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(m_folder.Path("locked.bin").c_str(), 0444), 0);
    const std::wstring name = m_folder.WidePath("locked.bin");
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                std::_Exit(10);
            KaMemoryMap reading(name, true);
            if (!reading.IsMemoryMapOpen() || Mapped(reading) != "read me")
                std::_Exit(11);
            KaMemoryMap writing(name, false);
            if (writing.IsMemoryMapOpen() || writing.GetError() != KaMemoryMap::FileError
                || writing.GetSystemError() != EACCES)
                std::_Exit(12);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(KaMemoryMapTest, MovingHandsTheMappingOver)
{
    Write(m_folder.Path("a.bin"), "aaaa");
    Write(m_folder.Path("b.bin"), "bbbbbb");
    KaMemoryMap a(m_folder.WidePath("a.bin"), true);
    void* const view = a.GetMemoryPtr();

    KaMemoryMap moved(std::move(a));
    EXPECT_FALSE(a.IsMemoryMapOpen());
    EXPECT_EQ(a.GetMemoryPtr(), nullptr);
    EXPECT_EQ(moved.GetMemoryPtr(), view);
    EXPECT_EQ(Mapped(moved), "aaaa");

    KaMemoryMap b(m_folder.WidePath("b.bin"), true);
    b = std::move(moved);
    EXPECT_FALSE(moved.IsMemoryMapOpen());
    EXPECT_EQ(Mapped(b), "aaaa");
    EXPECT_EQ(b.GetFileName(), m_folder.WidePath("a.bin"));

    // Reopening an open map replaces its mapping.
    ASSERT_TRUE(b.OpenMemoryMap(m_folder.WidePath("b.bin"), true));
    EXPECT_EQ(Mapped(b), "bbbbbb");
}

} // namespace
} // namespace memory_map_test
