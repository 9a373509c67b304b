/*
 * Checks the archives the container writes, by reading them back through it and by running the
 * unzip tool on them. Items are added through callbacks that Add runs in two passes, so a callback
 * has to write the same bytes both times. The target file gets its new content when the container
 * closes, either by SzClose, which returns the outcome, or by destruction, where a failure can
 * only be logged. For that reason writers sit in inner scopes that end before the archive is read.
 */
#include "core/container/CZipWrapper.h"
#include "core/container/KaZipResult.h"
#include "core/logging/KaApplicationLogger.h"
#include "core/logging/KaMasterLogger.h"
#include "core/objects/KaFlag.h"
#include "core/objects/KaObject.h"
#include "core/util/KaTextCodec.h"
#include "tests/core/logging/LoggingTestSupport.h"
#include "tests/support/RecordContainer.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/ScopedTempFolder.h"

#include "ArchiveTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

using archive_tools::Quote;
using archive_tools::RunCommand;

// Taking int lets byte values above 127, such as 0xAF, stand in a braced list, where a signed char
// would be a narrowing error.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

// Fetches an item by index, so its trailing checksum is included and not verified. An item that
// cannot be read gives an empty string, the same as one without bytes.
std::string RawItem(CZipWrapper& zip, int index)
{
    ZIPENTRY entry;
    const void* data = zip.UnzipItem(index, &entry);
    return data ? std::string(static_cast<const char*>(data), entry.uncompressedSize) : std::string();
}

// Such bytes hardly compress, so an archive holding them is about as large as the data. The same
// seed gives the same bytes on each run.
std::string RandomBytes(std::size_t size, unsigned int seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

// Writes the bytes bare, with neither length nor terminator, so a reader has to know the size. It
// is meant to be called from an Add callback.
void WriteBytesItem(CZipWrapper& zip, const std::string& bytes)
{
    zip.AddZipData(bytes.data(), static_cast<unsigned int>(bytes.size()));
}

class ContainerWrite : public ::testing::Test {
protected:
    std::string Archive() const { return folder.Path("records.zip"); }
    std::wstring WideArchive() const { return string2wstring(Archive()); }

    ScopedTempFolder folder;
};

TEST_F(ContainerWrite, ItemsHoldTheirRecordsAndTheirChecksum)
{
    {
        RecordContainer zip(WideArchive(), true);
        // An item without records is still valid. It consists of the checksum alone, and the
        // CRC-32 of no bytes is 0.
        EXPECT_TRUE(zip.Add(L"Empty", [](CZipWrapper&) {}));
        EXPECT_TRUE(zip.Add(L"Object", [](CZipWrapper& z) { KaObject(1, L"A").WriteV9(&z); }));
        EXPECT_TRUE(zip.Add(L"Unnamed", [](CZipWrapper& z) { KaObject(1, L"").WriteV9(&z); }));
        EXPECT_TRUE(zip.SzClose());
    }
    RecordContainer zip(WideArchive(), false);
    EXPECT_EQ(RawItem(zip, 0), Bytes({0, 0, 0, 0}));
    // Id 1 in four bytes, "A" in two, a two-byte terminator, then the CRC 0x8A20E0AF with its
    // lowest byte first.
    EXPECT_EQ(RawItem(zip, 1), Bytes({0x01, 0, 0, 0, 0x41, 0, 0, 0, 0xAF, 0xE0, 0x20, 0x8A}));
    EXPECT_EQ(RawItem(zip, 2), archive_tools::WithCrc(Bytes({0x01, 0, 0, 0, 0, 0})));

    ASSERT_NE(zip.UnzipItem(L"object"), nullptr);
    // The item holds 12 bytes; picked by name, the four of the checksum are not counted.
    EXPECT_EQ(zip.ReadBytesLeft(), 8u);
    EXPECT_FALSE(zip.Eof());
}

TEST_F(ContainerWrite, ArchivePassesUnzipAndEveryItemEndsWithTheCrcOfItsBytes)
{
    const std::string large = RandomBytes(300000, 1);
    {
        RecordContainer zip(WideArchive(), true);
        ASSERT_TRUE(zip.Add(L"Objects", [](CZipWrapper& z) {
            KaObject(7, L"Punkt \u00C4").WriteV9(&z);
            KaFlag().WriteV9(&z);
        }));
        // The name has letters outside ASCII and a slash, so the listing below also proves how
        // names are encoded and that the folder part is kept.
        ASSERT_TRUE(zip.Add(L"B\u00FCro/Gro\u00DF", [&](CZipWrapper& z) { WriteBytesItem(z, large); }));
        ASSERT_TRUE(zip.SzClose());
    }
    // unzip compares the items with the CRCs in the ZIP headers. The container's own checksum
    // inside the item means nothing to it and is recomputed further down.
    const auto [test, testStatus] = RunCommand("unzip -t " + Quote(Archive()) + " 2>&1");
    EXPECT_EQ(testStatus, 0) << test;
    EXPECT_NE(test.find("No errors detected"), std::string::npos) << test;

    const auto [names, listStatus] = RunCommand("unzip -Z1 " + Quote(Archive()));
    EXPECT_EQ(listStatus, 0);
    EXPECT_EQ(names, "Objects\nB\u00FCro/Gro\u00DF\n");

    for (const std::string name : {"Objects", "B\u00FCro/Gro\u00DF"}) {
        const auto [item, status] = RunCommand("unzip -p " + Quote(Archive()) + " " + Quote(name));
        ASSERT_EQ(status, 0) << name;
        ASSERT_GE(item.size(), 4u);
        // The last four bytes are cut off and computed again from the rest; getting the same item
        // back proves that they are its CRC.
        const std::string records = item.substr(0, item.size() - 4);
        EXPECT_EQ(archive_tools::WithCrc(records), item) << name;
    }
    const auto [item, status] = RunCommand("unzip -p " + Quote(Archive()) + " " + Quote("B\u00FCro/Gro\u00DF"));
    EXPECT_EQ(item.substr(0, large.size()), large);
}

TEST_F(ContainerWrite, RecordsReadBackFieldByField)
{
    // The first character needs two 16-bit units in the file, although it may be a single wchar_t
    // in memory.
    const std::wstring outsideBasicPlane = L"\U0001F600\u00C4";
    {
        RecordContainer zip(WideArchive(), true);
        ASSERT_TRUE(zip.Add(L"Records", [&](CZipWrapper& z) {
            KaObject(0xFFFFFFFFu, outsideBasicPlane).WriteV9(&z);
            // The explicit length keeps the inner zero in the string. Writing stops there, so "cd"
            // never reaches the file.
            KaObject(2, std::wstring(L"ab\0cd", 5)).WriteV9(&z);
            KaFlag flag;
            flag.SetFlag(static_cast<int>(0x80000001u));
            flag.WriteV9(&z);
            z.Write(std::string("eight-bit"));
            z.WriteValue(-2.5);
            z.WriteValue(std::int64_t{-3});
            z.WriteValue(true);
        }));
    }
    RecordContainer zip(WideArchive(), false);
    ASSERT_NE(zip.UnzipItem(L"RECORDS"), nullptr);
    // In order: id and four units (surrogate pair, Ä, terminator), id and "ab" with terminator,
    // the flag, nine characters with terminator, the double, the 64-bit integer and the bool. That
    // makes 53 bytes without the checksum.
    EXPECT_EQ(zip.ReadBytesLeft(), 4u + 2 * 4 + 4u + 2 * 3 + 4u + 10u + 8u + 8u + 1u);
    KaObject first;
    KaObject second;
    KaFlag flag;
    EXPECT_TRUE(first.ReadV9(&zip));
    EXPECT_TRUE(second.ReadV9(&zip));
    EXPECT_TRUE(flag.ReadV9(&zip));
    EXPECT_EQ(first.GetId(), 0xFFFFFFFFu);
    EXPECT_EQ(first.GetName(), outsideBasicPlane);
    EXPECT_EQ(second.GetId(), 2u);
    EXPECT_EQ(second.GetName(), L"ab"); // a record's text ends at its first 0
    EXPECT_EQ(static_cast<std::uint32_t>(flag.GetFlag()), 0x80000001u);

    std::string text = ">";
    EXPECT_EQ(zip.Read(&text), 10u);
    EXPECT_EQ(text, ">eight-bit");
    double real = 0;
    std::int64_t whole = 0;
    bool yes = false;
    EXPECT_TRUE(zip.ReadValue(real) && zip.ReadValue(whole) && zip.ReadValue(yes));
    EXPECT_EQ(real, -2.5);
    EXPECT_EQ(whole, -3);
    EXPECT_TRUE(yes);
    EXPECT_TRUE(zip.Eof());
    EXPECT_FALSE(zip.ReadValue(whole));
}

TEST_F(ContainerWrite, AnItemWhoseTwoPassesDifferIsRefusedAndLeftOut)
{
    RecordContainer zip(WideArchive(), true);
    for (const int second : {8, 2}) {
        int call = 0;
        EXPECT_FALSE(zip.Add(L"Unsteady", [&](CZipWrapper& z) {
            // The first pass writes 4 bytes and the second 8 or 2, so both a longer and a shorter
            // second pass are tried. The counter starts at 0 again for each Add.
            WriteBytesItem(z, std::string(++call == 1 ? 4 : second, 'x'));
        })) << second;
        EXPECT_EQ(zip.GetLastResult(), KaZipMissize);
    }
    EXPECT_TRUE(zip.Add(L"Steady", [](CZipWrapper& z) { z.WriteValue(std::int32_t{5}); }));
    EXPECT_TRUE(zip.SzClose());

    RecordContainer reader(WideArchive(), false);
    ZIPENTRY count;
    // Index -1 returns no item but puts the number of items into entry.index. It is 1 here, so the
    // refused items left no entry behind.
    reader.UnzipItem(-1, &count);
    EXPECT_EQ(count.index, 1);
    EXPECT_FALSE(reader.HasItem(L"Unsteady"));
    EXPECT_TRUE(reader.HasItem(L"Steady"));
}

TEST_F(ContainerWrite, NothingIsAddedWithoutAnArchiveOpenForWriting)
{
    RecordContainer closed;
    EXPECT_FALSE(closed.Add(L"Item", [](CZipWrapper& z) { z.WriteValue(1.0); }));
    {
        RecordContainer zip(WideArchive(), true);
        zip.Add(L"Item", [](CZipWrapper& z) { z.WriteValue(1.0); });
    }
    RecordContainer reading(WideArchive(), false);
    EXPECT_FALSE(reading.Add(L"Other", [](CZipWrapper& z) { z.WriteValue(1.0); }));

    // An open container refuses a second SzOpen and keeps its present archive, which stays
    // readable.
    EXPECT_FALSE(reading.SzOpen(string2wstring(folder.Path("other.zip")), true));
    EXPECT_EQ(reading.GetArchivePath(), WideArchive());
    EXPECT_TRUE(reading.HasItem(L"item"));
}

TEST_F(ContainerWrite, AFailedSaveLeavesThePreviousFileAsItWas)
{
    {
        RecordContainer zip(WideArchive(), true);
        zip.Add(L"Old", [](CZipWrapper& z) { z.WriteValue(std::int32_t{1}); });
    }
    const std::string previous = archive_tools::ReadBytes(Archive());
    ASSERT_FALSE(previous.empty());

    // The new archive is larger than the file size the process may write.
    const std::string large = RandomBytes(200000, 2);
    bool closed;
    {
        // The limit must be in force until SzClose has run, since that is where the file is
        // written, and it ends with this scope before the old file is compared.
        const ScopedFileSizeLimit limit(50000);
        ASSERT_TRUE(limit.IsSet());
        RecordContainer zip(WideArchive(), true);
        // Adding still succeeds; running out of room shows when the archive closes.
        EXPECT_TRUE(zip.Add(L"New", [&](CZipWrapper& z) { WriteBytesItem(z, large); }));
        closed = zip.SzClose();
        EXPECT_EQ(zip.GetLastResult(), KaZipWrite);
    }

    EXPECT_FALSE(closed);
    EXPECT_EQ(archive_tools::ReadBytes(Archive()), previous);
    int files = 0;
    // Counting the folder's entries catches a half-written temporary file beside the archive.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++files;
    EXPECT_EQ(files, 1) << "the temporary file is removed";

    RecordContainer missingFolder(string2wstring(folder.Path("no/such/folder.zip")), true);
    missingFolder.Add(L"Item", [](CZipWrapper& z) { z.WriteValue(1.0); });
    // A missing folder is likewise reported on closing and not on opening, but with its own result
    // code.
    EXPECT_FALSE(missingFolder.SzClose());
    EXPECT_EQ(missingFolder.GetLastResult(), KaZipNoFile);
}

TEST_F(ContainerWrite, AnArchiveThatCannotBeWrittenWhenItGoesIsLogged)
{
    struct Case {
        const char* name;
        std::string path;
        const char* thumbnail;
        std::wstring logged; // empty: nothing
    };
    const std::wstring missingFolder = string2wstring(folder.Path("no/such/folder.zip"));
    const Case cases[] = {
        {"written", Archive(), nullptr, L""},
        {"folder missing", folder.Path("no/such/folder.zip"), nullptr,
         L"Das Archiv \"" + missingFolder + L"\" konnte nicht geschrieben werden:   Error: Couldn't create/open file"},
        {"thumbnail missing", Archive(), "none.png",
         L"Das Vorschaubild konnte nicht in das Archiv \"" + WideArchive() + L"\" aufgenommen werden."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingLogger logger(2);
        KaMasterLogger master;
        // With the bare message as format, the logged text can be compared exactly.
        master.SetFormat(L"$mesg");
        master.AddLogger(&logger);
        // Declared after the logger and the master, so it is destroyed before them and the
        // registration does not outlive what it points to.
        const testsupport::ScopedGlobal registered(&KaApplicationLogger::GetMasterLogger,
                                                   &KaApplicationLogger::RegisterMasterLogger, &master);
        const CapturedDebugOutput output; // the log is mirrored there
        {
            // SzClose is not called on purpose: the end of this scope makes the destructor write
            // the archive, and the log is then the one place where a failure can appear.
            RecordContainer zip(string2wstring(c.path), true);
            if (c.thumbnail)
                zip.SetThumbnail(string2wstring(folder.Path(c.thumbnail)));
            ASSERT_TRUE(zip.Add(L"Item", [](CZipWrapper& z) { z.WriteValue(1.0); }));
        }
        if (c.logged.empty()) {
            EXPECT_TRUE(logger.calls.empty());
            continue;
        }
        ASSERT_EQ(logger.calls.size(), 1u);
        EXPECT_EQ(logger.calls[0].level, 2);
        EXPECT_EQ(logger.calls[0].text, c.logged);
    }
}

TEST_F(ContainerWrite, ThumbnailIsAddedWhenTheArchiveCloses)
{
    const std::string png = RandomBytes(1000, 3);
    archive_tools::WriteBytes(folder.Path("thumb.png"), png);
    {
        RecordContainer zip(WideArchive(), true);
        zip.SetThumbnail(string2wstring(folder.Path("thumb.png")));
        EXPECT_TRUE(zip.SzClose());
    }
    {
        RecordContainer zip(WideArchive(), false);
        ASSERT_TRUE(zip.HasItem(L"Thumbnail.png"));
        // The thumbnail is stored byte for byte as in its file, without the trailing checksum that
        // other items get, so it has to be fetched by index.
        EXPECT_EQ(RawItem(zip, 0), png);
    }
    RecordContainer missing(WideArchive(), true);
    missing.SetThumbnail(string2wstring(folder.Path("none.png")));
    missing.Add(L"Item", [](CZipWrapper& z) { z.WriteValue(1.0); });
    EXPECT_FALSE(missing.SzClose()) << "a thumbnail that cannot be added is reported";
    RecordContainer reader(WideArchive(), false);
    // A missing thumbnail does not cost the records: SzClose returns false, yet the archive is
    // written and replaces the earlier one that had a thumbnail.
    EXPECT_TRUE(reader.HasItem(L"Item"));
    EXPECT_FALSE(reader.HasItem(L"Thumbnail.png"));
}

} // namespace
