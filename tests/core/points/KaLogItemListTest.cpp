/*
 * Checks the measurement log: entries added to a list with a file name are appended to a text
 * journal, which can be read back into another list or exported as a coordinate file. The tests
 * share one sample session of three entries and compare whole entries, images included. Further
 * tests damage the journal, take away the file name or make writing fail, and look at what the
 * list, the disk and the application log hold afterwards. ReadFile gives 1 for good, malformed,
 * missing and empty files alike here, so the tests judge by entries and logged messages.
 */
#include "core/logging/KaApplicationLogger.h"
#include "core/logging/KaMasterLogger.h"
#include "core/points/KaLogItemList.h"
#include "core/points/KaPointRWMask.h"

#include "tests/core/logging/LoggingTestSupport.h"
#include "tests/core/objects/EventLog.h"
#include "tests/core/points/PointSamples.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace log_item_list_test {
namespace {

// Binary mode keeps the line ends as they are, so positions found in the text are byte positions
// in the file.
std::string Content(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The unnamed stream closes before the function returns, so the file can be read at once; older
// content is replaced.
void StoreLog(const std::string& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

KaPoint Measured(double x, double y, double z)
{
    KaPoint point(0, x, y, z, 0);
    point.dx = 0.001;
    point.dy = -0.002;
    point.dz = 0.0005;
    return point;
}

// Each inner list needs three values: photo number, x and y.
KaPointList Images(const std::vector<std::vector<double>>& measurements)
{
    KaPointList images;
    for (const auto& m : measurements) {
        KaPoint image(0, m[1], m[2], 0, 0);
        image.SetPhotoNumber(static_cast<unsigned int>(m[0]));
        images.Add(image);
    }
    return images;
}

// The three entries of a short measuring session: the second one was measured in no photo.
std::vector<KaLogItem> Session()
{
    const KaPointList first = Images({{3, 1024.5, 768.25}, {4, 12.75, -3.5}});
    const KaPointList third = Images({{7, 0.125, 4000}});
    std::vector<KaLogItem> items;
    // The entries copy the image lists, so these may be locals of this function.
    items.emplace_back(Measured(10.5, 20.25, 1.125), &first, static_cast<eKaMeasureMode>(2), 41);
    items.emplace_back(Measured(-3, 1e-7, 123456.789), nullptr, KaMeasureModeNone, 0);
    // The number 4000000000 is beyond the signed 32-bit range and shows that it survives writing
    // and reading as unsigned.
    items.emplace_back(Measured(0, 0, 0), &third, static_cast<eKaMeasureMode>(1), 4000000000u);
    // A new entry carries the current time as its point's id. Fixed, rising stamps make the
    // journal text predictable and the entries easy to find in it.
    unsigned int second = 1700000000;
    for (KaLogItem& item : items)
        item.GetPoint().SetId(second++);
    return items;
}

void ExpectSameEntry(const KaLogItem& actual, const KaLogItem& expected)
{
    ExpectSamePoint(actual.GetPoint(), expected.GetPoint());
    EXPECT_EQ(actual.GetMode(), expected.GetMode());
    EXPECT_EQ(actual.GetNumber(), expected.GetNumber());
    ExpectSameList(actual.GetImages(), expected.GetImages());
}

// The count is checked first because the walk below does not test for the end of the list. A
// failed ASSERT leaves only this function, not the calling test.
void ExpectEntries(const KaLogItemList& list, const std::vector<KaLogItem>& expected)
{
    ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
    const KaLogItem* item = list.First();
    for (const KaLogItem& e : expected) {
        SCOPED_TRACE(testing::Message() << "entry " << e.GetPoint().GetId());
        ExpectSameEntry(*item, e);
        item = static_cast<const KaLogItem*>(const_cast<KaLogItem*>(item)->Next());
    }
}

// A measurement log in a folder of its own, with the application logger's messages recorded.
class KaLogItemListTest : public testing::Test {
protected:
    KaLogItemListTest()
    {
        master.SetFormat(L"$mesg");
        master.AddLogger(&logger);
        KaApplicationLogger::RegisterMasterLogger(&master);
        log.SetFilename(folder.WidePath("site.mlg"));
    }
    // The application logger is reached through a static registration, so it must let go of master
    // before that member is destroyed.
    ~KaLogItemListTest() override { KaApplicationLogger::RegisterMasterLogger(nullptr); }

    void WriteSession()
    {
        // AddItem both keeps the entry in the list and appends it to the file.
        for (const KaLogItem& item : Session())
            log.AddItem(item);
    }

    ScopedTempFolder folder;
    CapturedDebugOutput output;
    // Declared before master, which is given its address, so it is destroyed after it.
    RecordingLogger logger {3};
    KaMasterLogger master;
    KaLogItemList log;
};

TEST_F(KaLogItemListTest, AJournalOfThreeEntriesReadsBackAndExportsAsCoordinates)
{
    WriteSession();
    const std::string journal = Content(folder.Path("site.mlg"));
    // A line holds the time stamp, x, y, z, the three deviations, mode and number, then in braces
    // the photo number, x and y of each image.
    EXPECT_EQ(journal.substr(0, journal.find('\n') + 1),
              " 1700000000                  10.5                 20.25                 1.125"
              "                    0.001                   -0.002                   0.0005    2   41 {"
              "          3                1024.5                768.25          4                 12.75"
              "                  -3.5}\n");
    // One line per entry, also for the second one, which has no images.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), '\n'), 3);

    KaLogItemList read;
    Log events;
    Recorder<KaLogItem> recorder(events);
    read.AddObserver(&recorder);
    EXPECT_EQ(read.ReadFile(folder.WidePath("site.mlg")), 1);
    // The recorder is declared after the list and so destroyed before it; it has to be taken off
    // first.
    read.RemoveObserver(&recorder);
    ExpectEntries(read, Session());
    EXPECT_TRUE(read.IsNotifyEnabled());
    // Reading sends change events only, with no added event for an entry.
    EXPECT_EQ(events, (Log{"changed -", "changed -", "changed -"}));
    EXPECT_TRUE(logger.calls.empty());

    // The export numbers the points from 100 upwards, here 100 to 102, in place of their time
    // stamps.
    EXPECT_EQ(read.WriteAsCooFile(folder.WidePath("site_MLG.coo"), 100), 3);
    KaPointList coordinates;
    EXPECT_EQ(coordinates.ReadFile(folder.WidePath("site_MLG.coo"), kKaCooColumns), 3);
    const std::vector<KaLogItem> session = Session();
    const KaPoint* point = coordinates.First();
    for (unsigned int i = 0; i < 3; ++i, point = point->NextConst()) {
        EXPECT_EQ(point->GetId(), 100 + i);
        EXPECT_EQ(point->x, session[i].GetPoint().x);
        EXPECT_EQ(point->y, session[i].GetPoint().y);
        EXPECT_EQ(point->z, session[i].GetPoint().z);
    }
    EXPECT_EQ(read.First()->GetPoint().GetId(), 1700000000u) << "the entries keep their time stamps";
}

TEST_F(KaLogItemListTest, AnEntryCutOffByTheEndOfTheFileIsDropped)
{
    WriteSession();
    const std::string journal = Content(folder.Path("site.mlg"));
    const std::size_t third = journal.find(" 1700000002");
    ASSERT_NE(third, std::string::npos);
    // Cut inside the point, before the image block and inside it.
    for (const std::size_t cut : {third + 30, journal.find('{', third) - 2, journal.find('{', third) + 4,
                                  journal.size() - 2}) {
        SCOPED_TRACE(cut);
        StoreLog(folder.Path("cut.mlg"), journal.substr(0, cut));
        KaLogItemList read;
        read.ReadFile(folder.WidePath("cut.mlg"));
        const std::vector<KaLogItem> session = Session();
        ExpectEntries(read, {session[0], session[1]});
        EXPECT_TRUE(read.IsNotifyEnabled());
    }
}

TEST_F(KaLogItemListTest, AMalformedEntryEndsReadingWithAnErrorInTheApplicationLog)
{
    WriteSession();
    std::string journal = Content(folder.Path("site.mlg"));
    const std::size_t second = journal.find('\n') + 1;
    // Turns the second entry's number into a letter at equal length. The search starts at the
    // second line, so the first entry stays intact.
    journal.replace(journal.find("    0    0 {", second), 12, "    0    x {");
    StoreLog(folder.Path("bad.mlg"), journal);

    KaLogItemList read;
    EXPECT_EQ(read.ReadFile(folder.WidePath("bad.mlg")), 1);
    // The third entry is well formed but comes after the bad one, so it is not read.
    ExpectEntries(read, {Session()[0]});
    EXPECT_TRUE(read.IsNotifyEnabled());
    ASSERT_FALSE(logger.calls.empty());
    EXPECT_NE(logger.calls[0].text.find(L"bad.mlg"), std::wstring::npos);

    logger.calls.clear();
    EXPECT_EQ(read.ReadFile(folder.WidePath("missing.mlg")), 1);
    // A missing file leaves the entry read earlier in place and is logged; an empty file also
    // leaves it but is no error.
    EXPECT_EQ(read.Count(), 1);
    ASSERT_FALSE(logger.calls.empty());
    EXPECT_NE(logger.calls[0].text.find(L"missing.mlg"), std::wstring::npos);

    logger.calls.clear();
    StoreLog(folder.Path("empty.mlg"), "");
    EXPECT_EQ(read.ReadFile(folder.WidePath("empty.mlg")), 1);
    EXPECT_EQ(read.Count(), 1);
    EXPECT_TRUE(logger.calls.empty());
}

TEST_F(KaLogItemListTest, EntriesTakeTheTimeTheyWereMadeAndCopyTheirImages)
{
    KaPointList images = Images({{3, 1, 2}});
    // The clock may tick while the entry is made, so its stamp is checked against a time taken
    // before and one taken after.
    const auto before = static_cast<unsigned int>(std::time(nullptr));
    const KaLogItem item(Measured(1, 2, 3), &images, static_cast<eKaMeasureMode>(5), 9);
    const auto after = static_cast<unsigned int>(std::time(nullptr));
    EXPECT_GE(item.GetPoint().GetId(), before);
    EXPECT_LE(item.GetPoint().GetId(), after);
    // Changing the source list afterwards must not reach the entry.
    images.First()->x = 77;
    EXPECT_EQ(item.GetImages().First()->x, 1);
    EXPECT_EQ(item.GetImages().GetMask().Size(), 3);

    const KaLogItem copy(item);
    ExpectSameEntry(copy, item);
    KaLogItem assigned;
    assigned = item;
    ExpectSameEntry(assigned, item);
    EXPECT_NE(assigned.GetImages().First(), item.GetImages().First());
}

TEST_F(KaLogItemListTest, WithoutAFileNameNothingIsWritten)
{
    KaLogItemList memory;
    // Here AddItem gets an object made with new and hands back the entry, which is in the list
    // though no file is written.
    for (const KaLogItem& item : Session())
        EXPECT_EQ(memory.AddItem(new KaLogItem(item))->GetNumber(), item.GetNumber());
    EXPECT_EQ(memory.Count(), 3);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    EXPECT_TRUE(logger.calls.empty());

    std::ostringstream text;
    // Write to a stream gives the same text form as the journal, so ReadFile accepts it.
    memory.Write(text);
    StoreLog(folder.Path("written.mlg"), text.str());
    KaLogItemList read;
    read.ReadFile(folder.WidePath("written.mlg"));
    ExpectEntries(read, Session());
}

TEST_F(KaLogItemListTest, WriteFailuresAreReported)
{
    log.SetFilename(folder.WidePath("missing/site.mlg"));
    KaLogItem* added = log.AddItem(Session()[0]);
    // The entry stays in the list although its line could not be written.
    EXPECT_EQ(log.First(), added);
    ASSERT_EQ(logger.calls.size(), 1u);
    EXPECT_EQ(logger.calls[0].level, 2);
    EXPECT_NE(logger.calls[0].text.find(L"missing/site.mlg"), std::wstring::npos);

    // A journal that cannot grow: the line is not appended, and that is reported too. An export that fails
    // part of the way gives no count and leaves the old file as it was.
    const std::string full(5000, ' ');
    StoreLog(folder.Path("full.mlg"), full);
    StoreLog(folder.Path("export.coo"), "old");
    log.SetFilename(folder.WidePath("full.mlg"));
    // Add fills the list without touching the journal. The many entries make the export too long
    // for the limit, so that it fails after it has begun.
    for (int i = 0; i < 200; ++i)
        log.Add(Session()[1]);
    logger.calls.clear();
    {
        // The limit holds to the end of this block; the later export needs it gone.
        const ScopedFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.IsSet());
        log.AddItem(Session()[2]);
        EXPECT_EQ(log.WriteAsCooFile(folder.WidePath("export.coo"), 1), 0);
    }
    // One entry from the start, 200 added in the loop and one under the limit.
    EXPECT_EQ(log.Count(), 202);
    // The single message is about the journal; the failed export shows only in its result of 0.
    ASSERT_EQ(logger.calls.size(), 1u);
    EXPECT_NE(logger.calls[0].text.find(L"full.mlg"), std::wstring::npos);
    EXPECT_EQ(Content(folder.Path("full.mlg")), full);
    EXPECT_EQ(Content(folder.Path("export.coo")), "old");
    EXPECT_EQ(log.WriteAsCooFile(folder.WidePath("export.coo"), 1), 202);

    EXPECT_EQ(log.WriteAsCooFile(folder.WidePath("missing/site_MLG.coo"), 1), 0);
    EXPECT_EQ(log.WriteAsCooFile(static_cast<const wchar_t*>(nullptr), 1), 0);
}

TEST(KaLogItemList, NamesItsCoordinateFileAfterTheLog)
{
    struct Case {
        const wchar_t* log;
        const wchar_t* coo;
    };
    // Only the last extension goes, so b.c.mlg becomes b.c_MLG.coo. Both kinds of slash end the
    // folder part, and the name is joined on with a forward slash. Without a log name the
    // underscore is left out as well.
    const Case cases[] = {
        {L"", L"MLG.coo"},
        {L"D:\\a\\b.c.mlg", L"D:\\a/b.c_MLG.coo"},
        {L"/home/vermessung/site.mlg", L"/home/vermessung/site_MLG.coo"},
        {L"site", L"site_MLG.coo"},
    };
    for (const Case& c : cases) {
        KaLogItemList list;
        list.SetFilename(c.log);
        EXPECT_EQ(list.GetDefaultCooFilename(), c.coo) << c.log;
    }
}

} // namespace
} // namespace log_item_list_test
