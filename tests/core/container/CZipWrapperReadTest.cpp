/*
 * Checks what the container gives back from archives written by the zip command or by minizip
 * through WriteZip. A typical test builds item bytes with ObjectRecord and WithCrc, packs them,
 * opens the file with RecordContainer, picks an item with UnzipItem and reads fields from the item
 * picked last. Picking by name verifies and strips the four checksum bytes at the item's end;
 * picking by index hands out the item whole. Damage is done to the bytes before the container
 * opens the file.
 */
#include "core/container/CZipWrapper.h"
#include "core/container/KaZipResult.h"
#include "core/objects/KaObject.h"
#include "core/util/KaTextCodec.h"
#include "core/container/KaZipArchiveReader.h"
#include "platform/Beeper.h"
#include "tests/core/logging/LoggingTestSupport.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/RecordContainer.h"

#include "ArchiveTools.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using archive_tools::Quote;
using archive_tools::RunCommand;

// Builds the record that KaObject::ReadV9 expects: the id in four little-endian bytes, the name in
// two-byte units, and a two-byte zero as terminator. The high byte of each unit is fixed at zero,
// so the name must be ASCII. ObjectRecord(5, "Zip") gives 4 + 6 + 2 = 12 bytes, and WithCrc makes
// that 16.
std::string ObjectRecord(unsigned int id, const std::string& asciiName)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((id >> (8 * i)) & 0xFF));
    for (char c : asciiName) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes + std::string(2, '\0');
}

// googletest creates a new fixture object for each test, so tests do not see each other's
// archives. Within one test MakeArchive replaces the file at the same path, so a container should
// not still be using it.
class ContainerRead : public ::testing::Test {
protected:
    std::string Archive() const { return folder.Path("records.zip"); }
    std::wstring WideArchive() const { return string2wstring(Archive()); }
    void MakeArchive(const archive_tools::Items& items) const { archive_tools::WriteZip(Archive(), items); }

    ScopedTempFolder folder;
};

TEST_F(ContainerRead, ReadsAnArchiveMadeByTheZipToolFindingItemsIgnoringCase)
{
    archive_tools::WriteBytes(folder.Path("Records.BIN"), archive_tools::WithCrc(ObjectRecord(5, "Zip")));
    // Error output is merged into standard output so that the assertion below can show why the
    // command failed.
    const auto [output, status] = RunCommand("cd " + Quote(folder.Path()) + " && zip -q -X tool.zip Records.BIN 2>&1");
    ASSERT_EQ(status, 0) << output;

    RecordContainer zip(string2wstring(folder.Path("TOOL.ZIP")), false); // a file name made elsewhere in other case
    EXPECT_TRUE(zip.HasItem(L"records.bin"));
    EXPECT_EQ(zip.GetLastResult(), KaZipOk);
    ZIPENTRY entry;
    ASSERT_NE(zip.UnzipItem(L"RECORDS.bin", &entry), nullptr);
    EXPECT_EQ(entry.index, 0);
    EXPECT_EQ(entry.name, L"Records.BIN");
    KaObject object;
    EXPECT_TRUE(object.ReadV9(&zip));
    EXPECT_EQ(object.GetId(), 5u);
    EXPECT_EQ(object.GetName(), L"Zip");
    // The end is reached although four checksum bytes follow the record in the file: they are not
    // part of the data served by name.
    EXPECT_TRUE(zip.Eof());

    // A name has to match as a whole; the part before the extension is not enough.
    EXPECT_FALSE(zip.HasItem(L"Records"));
    EXPECT_EQ(zip.GetLastResult(), KaZipNotFound);
    EXPECT_EQ(zip.UnzipItem(L"Records"), nullptr);
    EXPECT_TRUE(zip.GetUnpackErrors().empty()) << "an item that is not there is no unpack error";
}

// Names that differ only in case are one name: the first item of it is served. Every item of a large
// archive is found under its own name.
TEST_F(ContainerRead, AnItemIsFoundByItsNameInAnyCaseTheFirstOfEqualNamesWinning)
{
    // The first two names are UTF-8 for "Wände" and "WÄNDE", so ignoring case has to work beyond
    // ASCII as well. The ids 1 and 2 tell which of the two was served.
    archive_tools::Items items = {
        {"W\xC3\xA4nde", archive_tools::WithCrc(ObjectRecord(1, "first"))},
        {"W\xC3\x84NDE", archive_tools::WithCrc(ObjectRecord(2, "second"))},
        {"Punkte", archive_tools::WithCrc(ObjectRecord(3, "points"))},
        {std::string(700, 'L'), archive_tools::WithCrc(ObjectRecord(4, "long"))},
    };
    constexpr unsigned int kMany = 3000;
    // Ids start at 1001, clear of the ids 1 to 4 above, so that an item served by mistake shows in
    // its id.
    for (unsigned int n = 1; n <= kMany; ++n)
        items.push_back({"Item" + std::to_string(n), archive_tools::WithCrc(ObjectRecord(1000 + n, "I"))});
    MakeArchive(items);

    RecordContainer zip(WideArchive(), false);
    const struct {
        const wchar_t* name;
        unsigned int id; // 0: not there
    } cases[] = {
        {L"Wände", 1}, {L"WÄNDE", 1}, {L"wÄnDe", 1}, {L"PUNKTE", 3}, {L"punkte", 3},
        {L"Wand", 0},  {L"Punkt", 0}, {L"Punkte ", 0}, {L"", 0},     {L"ITEM3001", 0},
    };
    const std::wstring longName(700, L'l');
    EXPECT_TRUE(zip.HasItem(longName));
    EXPECT_FALSE(zip.HasItem(longName.substr(1)));
    for (const auto& c : cases) {
        SCOPED_TRACE(wstring2string(c.name));
        EXPECT_EQ(zip.HasItem(c.name), c.id != 0);
        KaObject object;
        // For a missing name the && skips ReadV9, so the object keeps its initial id 0. That is
        // why 0 in the table can stand for "not there" in all three checks.
        EXPECT_EQ(zip.UnzipItem(c.name) != nullptr && object.ReadV9(&zip), c.id != 0);
        EXPECT_EQ(object.GetId(), c.id);
    }
    // Going from the last item to the first shows that a lookup does not depend on moving forward
    // through the archive.
    for (unsigned int n = kMany; n >= 1; --n) {
        KaObject object;
        ZIPENTRY entry;
        ASSERT_NE(zip.UnzipItem(L"item" + std::to_wstring(n), &entry), nullptr) << n;
        ASSERT_TRUE(object.ReadV9(&zip));
        EXPECT_EQ(object.GetId(), 1000 + n);
        // Four items come before these and indexes start at 0, so Item1 has index 4 and Item3000
        // has index 3003.
        EXPECT_EQ(entry.index, static_cast<int>(n + 3));
        EXPECT_EQ(entry.name, L"Item" + std::to_wstring(n));
    }
    EXPECT_TRUE(zip.GetUnpackErrors().empty());
}

TEST_F(ContainerRead, ACorruptItemIsRecordedAndItsDataNotServed)
{
    std::string item = archive_tools::WithCrc(ObjectRecord(1, "A"));
    // One bit of the stored checksum is flipped before packing. The ZIP's own CRC is then computed
    // over the altered bytes and matches, so nothing but the item's trailing checksum can reveal
    // the damage.
    item.back() = static_cast<char>(item.back() ^ 0x01);
    MakeArchive({{"Good", archive_tools::WithCrc(ObjectRecord(2, "B"))}, {"Bad", item}});

    RecordContainer zip(WideArchive(), false);
    EXPECT_EQ(zip.UnzipItem(L"bad"), nullptr);
    EXPECT_EQ(zip.GetLastResult(), KaZipCorrupt);
    EXPECT_EQ(zip.ErrorMsg(), L"   Error: File is corrupt");
    ASSERT_EQ(zip.GetUnpackErrors().size(), 1u);
    EXPECT_EQ(zip.GetUnpackErrors()[0].result, KaZipCorrupt);
    // The error carries the name as the caller asked for it, not "Bad" as the archive spells it.
    EXPECT_EQ(zip.GetUnpackErrors()[0].itemName, L"bad");
    char byte = 0;
    // A refused item leaves nothing to read, and an object that fails to load must keep the id and
    // name it had.
    EXPECT_EQ(zip.Read(&byte, 1), 0u);
    KaObject object(9, L"kept");
    EXPECT_FALSE(object.ReadV9(&zip));
    EXPECT_EQ(object.GetId(), 9u);
    EXPECT_EQ(object.GetName(), L"kept");

    ZIPENTRY entry;
    // Picking by index skips the trailing checksum: the damaged item comes back complete, its last
    // four bytes included, and no further error is recorded.
    const char* raw = static_cast<const char*>(zip.UnzipItem(1, &entry));
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(std::string(raw, entry.uncompressedSize), item);
    EXPECT_EQ(zip.ReadBytesLeft(), item.size());
    EXPECT_EQ(zip.GetUnpackErrors().size(), 1u);

    // An earlier failure does not block the container; the next intact item is read as usual.
    ASSERT_NE(zip.UnzipItem(L"Good"), nullptr);
    EXPECT_TRUE(object.ReadV9(&zip));
    EXPECT_EQ(object.GetName(), L"B");
}

// The buffer follows the bytes that arrive: an item claiming 4 GiB is refused after its few real bytes.
TEST_F(ContainerRead, AnItemHoldingMoreOrFewerBytesThanItClaimsIsCorrupt)
{
    const std::string item = archive_tools::WithCrc(ObjectRecord(1, "A"));
    const std::uint32_t size = static_cast<std::uint32_t>(item.size());
    // The record takes 8 bytes and its checksum 4, so the item really holds 12. The claims tried
    // are 4294967295, 13, 11 and 0.
    for (const std::uint32_t claimed : {0xFFFFFFFFu, size + 1, size - 1, 0u}) {
        SCOPED_TRACE(claimed);
        // The archive is built anew for each claim, so every patch starts from correct headers.
        MakeArchive({{"Item", item}});
        archive_tools::WriteBytes(Archive(), archive_tools::ClaimingSize(archive_tools::ReadBytes(Archive()), claimed));

        RecordContainer zip(WideArchive(), false);
        EXPECT_EQ(zip.UnzipItem(L"Item"), nullptr);
        EXPECT_EQ(zip.GetLastResult(), KaZipCorrupt);
        EXPECT_EQ(zip.GetUnpackErrors().size(), 1u);
        // Unlike the trailing checksum, a wrong size is also refused when the item is picked by
        // index.
        EXPECT_EQ(zip.UnzipItem(0), nullptr);
        EXPECT_EQ(zip.GetLastResult(), KaZipCorrupt);
        EXPECT_EQ(zip.ReadBytesLeft(), 0u);
    }
}

// A zip bomb: an item that really holds more than the archive's limit is refused once the limit is reached,
// before it takes memory of its size, and the refusal is logged; an item just within the limit is read.
TEST_F(ContainerRead, AnItemBeyondTheArchivesLimitIsRefusedAndLogged)
{
    const std::size_t limit = KaZipArchiveReader::kLimitFloor; // the archive is small
    // WithCrc adds four bytes, so "Bomb" unpacks to limit + 5 bytes and "Within" to exactly the
    // limit. Runs of zeros deflate to very little, which keeps the archive itself small.
    MakeArchive({{"Bomb", archive_tools::WithCrc(std::string(limit + 1, '\0'))},
                 {"Within", archive_tools::WithCrc(std::string(limit - 4, '\0'))}});
    const CapturedApplicationLog log(2);
    RecordContainer zip(WideArchive(), false);
    EXPECT_EQ(zip.UnzipItem(L"Bomb"), nullptr);
    EXPECT_EQ(zip.GetLastResult(), KaZipNoAlloc);
    ASSERT_EQ(zip.GetUnpackErrors().size(), 1u);
    ASSERT_EQ(log.logger.calls.size(), 1u);
    EXPECT_NE(log.logger.calls[0].text.find(L"\"Bomb\""), std::wstring::npos);

    EXPECT_NE(zip.UnzipItem(L"Within"), nullptr);
    // The checksum has been stripped from the limit's worth of bytes, which leaves limit - 4.
    EXPECT_EQ(zip.ReadBytesLeft(), limit - 4);
    EXPECT_EQ(log.logger.calls.size(), 1u);
}

TEST_F(ContainerRead, DamagedDeflateDataIsACorruptItem)
{
    // Random bytes hardly compress, so the item fills some 20000 bytes of the archive and the byte
    // at 2000 lies inside its deflate data, not in a header. The fixed seed makes the damage the
    // same on each run.
    std::mt19937 random(4);
    std::string noise(20000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    MakeArchive({{"Noise", archive_tools::WithCrc(noise)}});
    std::string archive = archive_tools::ReadBytes(Archive());
    archive[2000] = static_cast<char>(archive[2000] ^ 0x55);
    archive_tools::WriteBytes(Archive(), archive);

    RecordContainer zip(WideArchive(), false);
    EXPECT_EQ(zip.UnzipItem(L"Noise"), nullptr);
    EXPECT_EQ(zip.GetLastResult(), KaZipCorrupt);
    ASSERT_EQ(zip.GetUnpackErrors().size(), 1u);
    EXPECT_EQ(zip.UnzipItem(0), nullptr);
    EXPECT_EQ(zip.GetUnpackErrors().size(), 1u) << "reading by index records nothing";
}

TEST_F(ContainerRead, AnArchiveThatCannotBeReadFailsToOpenWithAReason)
{
    MakeArchive({{"Item", archive_tools::WithCrc(ObjectRecord(1, "A"))}});
    const std::string whole = archive_tools::ReadBytes(Archive());
    struct Case {
        const char* what;
        std::string bytes;
        std::int32_t result;
    };
    // The archive has no comment, so it ends with the 22-byte end record of its directory. Cutting
    // five bytes damages just that record and leaves the item data whole.
    const Case cases[] = {
        {"truncated", whole.substr(0, whole.size() / 2), KaZipCorrupt},
        {"cut before its directory ends", whole.substr(0, whole.size() - 5), KaZipCorrupt},
        {"no archive", "just text", KaZipCorrupt},
        {"empty file", "", KaZipCorrupt},
    };
    for (const Case& c : cases) {
        archive_tools::WriteBytes(folder.Path("bad.zip"), c.bytes);
        RecordContainer zip;
        EXPECT_FALSE(zip.SzOpen(string2wstring(folder.Path("bad.zip")), false)) << c.what;
        EXPECT_EQ(zip.GetLastResult(), c.result) << c.what;
        // After a failed open the container must still answer lookups, with "not there" instead of
        // stale data.
        EXPECT_EQ(zip.UnzipItem(L"Item"), nullptr) << c.what;
        EXPECT_FALSE(zip.HasItem(L"Item")) << c.what;
    }
    // A file that does not exist gives another message than one whose content is no archive.
    RecordContainer missing;
    EXPECT_FALSE(missing.SzOpen(string2wstring(folder.Path("missing.zip")), false));
    EXPECT_EQ(missing.ErrorMsg(), L"   Error: Couldn't create/open file");
}

TEST_F(ContainerRead, ReadingStopsAtTheEndOfTheItem)
{
    // The braces keep the zero bytes, which a plain literal would end at. In two-byte units this
    // is A, B, 0, C, the last without a terminator.
    const std::string wide{'A', 0, 'B', 0, 0, 0, 'C', 0};
    MakeArchive({
        {"Wide", archive_tools::WithCrc(wide)},
        {"Narrow", archive_tools::WithCrc(std::string("xy\0z", 4))},
        {"Short", archive_tools::WithCrc("abc")},
    });
    RecordContainer zip(WideArchive(), false);

    ASSERT_NE(zip.UnzipItem(L"Wide"), nullptr);
    std::wstring text = L"old";
    // Two characters are returned, but six bytes are used up because the terminator is consumed
    // too. That leaves the two bytes of C.
    EXPECT_EQ(zip.Read(&text), 2u);
    EXPECT_EQ(text, L"AB");
    EXPECT_EQ(zip.ReadBytesLeft(), 2u);
    EXPECT_EQ(zip.Read(&text), 1u) << "a text without terminator ends with the item";
    EXPECT_EQ(text, L"C");
    EXPECT_TRUE(zip.Eof());
    EXPECT_EQ(zip.Read(&text), 0u);

    ASSERT_NE(zip.UnzipItem(L"Narrow"), nullptr);
    std::string narrow = "pre-";
    // Reading into a std::string appends, while the wide read above replaced "old". The result is
    // the length of the whole string: "pre-" and "xy" make 6.
    EXPECT_EQ(zip.Read(&narrow), 6u);
    EXPECT_EQ(narrow, "pre-xy");
    // The result is false because the item ends before a terminator, yet the z that was there is
    // still appended.
    EXPECT_FALSE(zip.ReadString(narrow));
    EXPECT_EQ(narrow, "pre-xyz");

    ASSERT_NE(zip.UnzipItem(L"Short"), nullptr);
    // Zero-filled, so the three bytes read form a terminated string for the comparison below.
    char bytes[10] = {};
    EXPECT_EQ(zip.Read(bytes, 10), 3u);
    EXPECT_EQ(std::string(bytes), "abc");
    EXPECT_EQ(zip.Read(bytes, 10), 0u);
    EXPECT_EQ(zip.Read(nullptr, 10), 0u);

    ASSERT_NE(zip.UnzipItem(L"Short"), nullptr);
    std::uint32_t number = 42;
    // Four bytes are wanted and three remain. The variable stays untouched and the three bytes are
    // given up, so a later read cannot start in the middle of a field.
    EXPECT_FALSE(zip.ReadValue(number));
    EXPECT_EQ(number, 42u);
    EXPECT_TRUE(zip.Eof()) << "a field that does not fit ends the record";
}

TEST_F(ContainerRead, ItemNamesLongerThanAPathAreReadWhole)
{
    const std::string name = std::string(5000, 'n') + ".bin";
    MakeArchive({{name, archive_tools::WithCrc("abc")}, {"After", archive_tools::WithCrc("d")}});
    RecordContainer zip(WideArchive(), false);

    ZIPENTRY entry;
    ASSERT_NE(zip.UnzipItem(0, &entry), nullptr);
    EXPECT_EQ(entry.name, string2wstring(name));
    // The entry after the long name must still be found, which shows that the directory is read on
    // from the right place.
    EXPECT_TRUE(zip.HasItem(L"After"));
}

TEST(Container, ReadingAContainerOpenForWritingBeepsAndReadsNothing)
{
    std::vector<std::pair<int, int>> beeps;
    // The player is process-wide and this lambda refers to a local vector, so the previous player
    // has to be put back before the test returns.
    const auto previous = kaplat::Beeper::SetPlayer([&](int hz, int ms) {
        beeps.emplace_back(hz, ms);
        return true;
    });
    ScopedTempFolder folder;
    {
        RecordContainer zip(folder.WidePath("w.zip"), true);
        char byte = 'q';
        EXPECT_EQ(zip.Read(&byte, 1), 0u);
        EXPECT_EQ(byte, 'q');
        double value = 1.5;
        EXPECT_FALSE(zip.ReadValue(value));
        EXPECT_EQ(value, 1.5);
    }
    kaplat::Beeper::SetPlayer(previous);
    // The two refused reads give one beep each, 100 ms at 1000 Hz.
    EXPECT_EQ(beeps, (std::vector<std::pair<int, int>>{{1000, 100}, {1000, 100}}));
}

TEST(Container, ErrorMessagesOfResultCodes)
{
    // Codes are given as numbers, not by constant name, so a changed value shows here. An unknown
    // code such as 12345 yields just the leading blanks.
    EXPECT_EQ(CZipWrapper::ErrorMsg(0x700), L"   Error: File is corrupt");
    EXPECT_EQ(CZipWrapper::ErrorMsg(0), L"   Success");
    EXPECT_EQ(CZipWrapper::ErrorMsg(0x600), L"   Info:  Still more data to unzip");
    EXPECT_EQ(CZipWrapper::ErrorMsg(0x5000000), L"   Internalbug: an internal error during flation");
    EXPECT_EQ(CZipWrapper::ErrorMsg(12345), L"   ");
}

} // namespace
