// Additional bundle observations: the ".aob" file, the bundle program's lines, the binary record and the
// check against the object points.

#include "core/photo/bundle/KaBundleAOBList.h"
#include "core/points/KaPointList.h"
#include "core/textio/KaReader.h"
#include "core/textio/KaReaderObject.h"

#include "tests/core/photo/FileText.h"
#include "tests/core/textio/TextFile.h"
#include "tests/support/RecordItemTest.h"
#include "tests/support/ScopedProcessLocale.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <locale>
#include <sstream>
#include <string>

namespace {

// Builds one observation through the setters. The extra value comes last and may be left out,
// because the text file has no column for it and only the binary record keeps it.
KaBundleAOB Observation(bool active, std::int32_t type, std::uint32_t id1, std::uint32_t id2, double value,
                        double accuracy, double extra = 0)
{
    KaBundleAOB aob;
    aob.SetActive(active);
    aob.SetType(type);
    aob.SetPointId1(id1);
    aob.SetPointId2(id2);
    aob.SetValue(value);
    aob.SetAccuracy(accuracy);
    aob.SetExtraValue(extra);
    return aob;
}

// A list of the given observations only.
template <class... Aob>
KaBundleAOBList ListOf(const Aob&... aob)
{
    KaBundleAOBList list;
    // A new list already holds 25 default observations. Without Destroy the given ones would
    // follow them, so two arguments would make a list of 27.
    list.Destroy();
    (list.Add(aob), ...);
    return list;
}

// Checks the state that new, initialised and filled-up observations share. Type 123 and accuracy
// 0.01 are its two non-zero values, so an entry that was merely zeroed would not pass.
void ExpectDefault(const KaBundleAOB& aob, const std::string& label)
{
    EXPECT_FALSE(aob.IsActive()) << label;
    EXPECT_EQ(aob.GetType(), 123) << label;
    EXPECT_EQ(aob.GetPointId1(), 0u) << label;
    EXPECT_EQ(aob.GetPointId2(), 0u) << label;
    EXPECT_EQ(aob.GetValue(), 0.0) << label;
    EXPECT_EQ(aob.GetAccuracy(), 0.01) << label;
    EXPECT_EQ(aob.GetExtraValue(), 0.0) << label;
}

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// The ".aob" line of an active observation of type 7 between 1001 and 1002, value 3.25, accuracy 0.005.
const std::string kLine = "    1    7" + Blanks(7) + "1001" + Blanks(7) + "1002" + Blanks(15) + "3.25" + Blanks(14)
                          + "0.005";

// Sets the global C++ locale for one test.
class ScopedGlobalLocale {
public:
    // std::locale::global returns the locale it replaces, so a single call both sets the new one
    // and saves the old. Streams take the global locale when they are constructed; those that
    // exist already keep theirs.
    explicit ScopedGlobalLocale(const std::locale& locale) : m_saved(std::locale::global(locale)) {}
    ~ScopedGlobalLocale() { std::locale::global(m_saved); }
    ScopedGlobalLocale(const ScopedGlobalLocale&) = delete;
    ScopedGlobalLocale& operator=(const ScopedGlobalLocale&) = delete;

private:
    std::locale m_saved;
};

} // namespace

TEST(KaBundleAOB, NewListHoldsTwentyFiveDefaultObservations)
{
    const KaBundleAOBList list;
    ASSERT_EQ(list.Count(), 25);
    for (const KaBundleAOB* aob = list.First(); aob; aob = aob->NextConst())
        ExpectDefault(*aob, "new");

    KaBundleAOB aob = Observation(true, 7, 1, 2, 3, 4, 5);
    // A non-zero id is needed here: with the initial 0 the check of the copy could not tell
    // whether the id was carried over.
    aob.SetId(9);
    const KaBundleAOB copy(aob);
    EXPECT_EQ(copy.GetId(), 0u) << "ids carry nothing";
    EXPECT_TRUE(copy.IsActive());
    EXPECT_EQ(copy.GetExtraValue(), 5.0);
    aob.Init();
    ExpectDefault(aob, "Init");
    // SetActive returns the state just set, not whether it changed: switching from active to
    // inactive gives false.
    EXPECT_TRUE(aob.SetActive(true));
    EXPECT_FALSE(aob.SetActive(false));
}

TEST(KaBundleAOB, LinesHaveFixedColumnsWithADecimalPointInEveryLocale)
{
    // The second observation covers what the first does not: it is inactive, has one-digit ids and
    // a value that must be rounded. 1/3 comes out as 0.33333333, eight significant digits.
    const KaBundleAOBList list = ListOf(Observation(true, 7, 1001, 1002, 3.25, 0.005),
                                        Observation(false, 123, 4, 5, 1.0 / 3.0, 0.01));
    // The columns are right-aligned: 5 characters each for active and type, 11 for each id and 19
    // each for value and accuracy. So 0.33333333 with its 10 characters stands behind 9 blanks,
    // and 0.01 behind 15.
    const std::string second = "    0  123" + Blanks(10) + "4" + Blanks(10) + "5" + Blanks(9) + "0.33333333"
                                + Blanks(15) + "0.01";
    std::ostringstream aob;
    list.Write(aob);
    EXPECT_EQ(aob.str(), kLine + "\n" + second + "\n");
    std::ostringstream bundle;
    list.WriteGentri(bundle);
    // The active column is the first 5 characters, so substr(5) leaves the line from the type on.
    // The inactive second observation is missing altogether.
    EXPECT_EQ(bundle.str(), kLine.substr(5) + "\n") << "active observations only, without the active column";

    // A German process and stream locale change nothing.
    const ScopedProcessLocale german("de_DE.UTF-8");
    if (!german.IsActive())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    std::ostringstream localized;
    // A stream keeps its own locale whatever the process uses, so it gets the German one
    // explicitly. Otherwise only the process locale would be put to the test.
    localized.imbue(std::locale("de_DE.UTF-8"));
    list.Write(localized);
    EXPECT_EQ(localized.str(), aob.str());

    // Nothing at all for a list without active observations.
    std::ostringstream none;
    ListOf(Observation(false, 1, 2, 3, 4, 5)).WriteGentri(none);
    EXPECT_EQ(none.str(), "");
}

TEST(KaBundleAOB, FileOfThreeLinesReadsAsThreeObservationsAndTwentyTwoDefaults)
{
    // The reader takes six values per observation, whatever the line breaks and the width.
    const TextFile file(kLine + "\r\n" + "5 12 20 21\n-1.5e2 1\n" + " 0 9 30 31 0 0.25\n", "three.aob");
    KaBundleAOBList list;
    list.Destroy();
    // An entry of its own shows that ReadFile replaces the contents: had it stayed, it would come
    // first, and the count after filling up would not be 25.
    list.Add(Observation(true, 1, 1, 1, 1, 1));
    ASSERT_TRUE(list.ReadFile(file.WidePath()));
    ASSERT_EQ(list.Count(), 25);
    const KaBundleAOB& first = *list.First();
    EXPECT_TRUE(first.IsActive());
    EXPECT_EQ(first.GetType(), 7);
    EXPECT_EQ(first.GetPointId1(), 1001u);
    EXPECT_EQ(first.GetPointId2(), 1002u);
    EXPECT_EQ(first.GetValue(), 3.25);
    EXPECT_EQ(first.GetAccuracy(), 0.005);
    // This observation starts on the second line and ends on the third: 5, 12, 20, 21, then -1.5e2
    // and 1. The line break inside it has no meaning to the reader.
    const KaBundleAOB& second = *list.Get(1);
    EXPECT_TRUE(second.IsActive()) << "an active value of 5 reads as active";
    EXPECT_EQ(second.GetValue(), -150.0);
    EXPECT_EQ(second.GetAccuracy(), 1.0);
    EXPECT_FALSE(list.Get(2)->IsActive());
    EXPECT_EQ(list.Get(2)->GetPointId2(), 31u);
    for (int i = 3; i < 25; ++i)
        ExpectDefault(*list.Get(i), "filled " + std::to_string(i));

    // The older form does not fill up.
    KaBundleAOBList older;
    // A new list starts with 25 entries, so a count of 3 shows that ReadV50 also drops the old
    // contents once it has read something.
    ASSERT_TRUE(older.ReadV50(file.WidePath()));
    EXPECT_EQ(older.Count(), 3);
    EXPECT_FALSE(list.ReadFile(static_cast<const wchar_t*>(nullptr)));
}

TEST(KaBundleAOB, MissingOrMalformedFileKeepsWhatCouldBeRead)
{
    const ScopedTempFolder folder;
    KaBundleAOBList list = ListOf(Observation(true, 1, 2, 3, 4, 5));
    // ReadFile returns true for a missing file and leaves 25 defaults, so its result does not tell
    // a caller whether there was anything to read. The old observation is gone.
    ASSERT_TRUE(list.ReadFile(folder.WidePath("missing.aob")));
    ASSERT_EQ(list.Count(), 25);
    ExpectDefault(*list.First(), "missing file");

    KaBundleAOBList older = ListOf(Observation(true, 1, 2, 3, 4, 5));
    // In contrast to ReadFile, the older form replaces the list only if at least one observation
    // was read, so the entry from before survives a missing file.
    older.ReadV50(folder.WidePath("missing.aob"));
    EXPECT_EQ(older.Count(), 1) << "nothing read, nothing deleted";

    // A word in the second observation ends reading after the first.
    const TextFile file("1 2 3 4 5 6\n1 2 drei 4 5 6\n1 2 3 4 5 6\n", "broken.aob");
    // The first line gives a whole observation. The second fails at its third value; the two
    // values before it are dropped, and the sound third line is not reached. One entry read and 24
    // defaults make 25.
    ASSERT_TRUE(list.ReadFile(file.WidePath()));
    ASSERT_EQ(list.Count(), 25);
    EXPECT_TRUE(list.First()->IsActive());
    EXPECT_EQ(list.First()->GetAccuracy(), 6.0);
    ExpectDefault(*list.Get(1), "after the broken line");

    // A list longer than 25 stays whole.
    std::string thirty;
    // Each line gets its number as the first point id, so the last entry shows that observation 30
    // was kept and the order held.
    for (int i = 1; i <= 30; ++i)
        thirty += "1 2 " + std::to_string(i) + " 4 5 6\n";
    const TextFile many(thirty, "many.aob");
    ASSERT_TRUE(list.ReadFile(many.WidePath()));
    ASSERT_EQ(list.Count(), 30);
    EXPECT_EQ(list.Last()->GetPointId1(), 30u);
}

namespace {

// Reads the observations of the block after "AOB" with the list's reader callback.
class AobBlock : public LinkHdl {
public:
    // The link hands its argument over untyped. The cast is right only because the link is given
    // to a KaReaderObject, which passes itself when its keyword is found.
    std::int32_t Read(void* reader) { return list.Read(static_cast<KaReaderObject*>(reader)); }

    KaBundleAOBList list;
};

} // namespace

TEST(KaBundleAOB, ReaderCallbackEndsAtTheClosingBrace)
{
    // Twelve values make two observations, and the brace comes where a third would begin. AFTER
    // reads as 17 only if the callback stops exactly there and consumes nothing of the next entry.
    const TextFile file("AOB { 1 5 10 11 2.5 0.1 0 6 12 13 1 0.2 }\nAFTER 17\n");
    AobBlock block;
    std::int32_t after = 0;
    KaReader reader(file.WidePath());
    // The link refers to block, so block has to outlive the processing below.
    KaReaderObject aob("AOB", Link(&block, &AobBlock::Read));
    KaReaderObject next("AFTER", &after);
    reader.RegisterObject(aob);
    reader.RegisterObject(next);
    reader.DoProcess(true);
    EXPECT_EQ(reader.GetReadErrorCount(), 0);
    // The block's list started with 25 defaults; a count of 2 means that the callback replaced
    // them and did not fill up.
    ASSERT_EQ(block.list.Count(), 2);
    EXPECT_EQ(block.list.Last()->GetType(), 6);
    EXPECT_EQ(after, 17);
}

TEST(KaBundleAOB, WrittenFileReadsBackAndAFailedWriteSaysSo)
{
    const ScopedTempFolder folder;
    KaBundleAOBList written;
    written.First()->SetActive(true);
    written.First()->SetPointId1(3);
    // The values are chosen to survive eight significant digits: 1e-7 needs one and -12345.678
    // exactly eight. That is why the comparisons after reading can be exact; 1/3 would come back
    // changed.
    written.First()->SetValue(1e-7);
    written.Last()->SetType(55);
    written.Last()->SetValue(-12345.678);
    written.Last()->SetExtraValue(9.0);
    const std::string path = folder.Path("list.aob");
    // The second argument picks the form: false writes the whole list with the active column, true
    // writes the bundle program's lines.
    ASSERT_TRUE(written.WriteFile(string2wstring(path), false));
    KaBundleAOBList read;
    ASSERT_TRUE(read.ReadFile(string2wstring(path)));
    ASSERT_EQ(read.Count(), 25);
    EXPECT_TRUE(read.First()->IsActive());
    EXPECT_EQ(read.First()->GetPointId1(), 3u);
    EXPECT_EQ(read.First()->GetValue(), 1e-7);
    EXPECT_EQ(read.Last()->GetType(), 55);
    EXPECT_EQ(read.Last()->GetValue(), -12345.678);
    EXPECT_EQ(read.Last()->GetExtraValue(), 0.0) << "the file has no place for it";

    // The bundle program's file under a German global locale: one active line with a decimal point.
    const ScopedProcessLocale german("de_DE.UTF-8");
    // Constructing std::locale with a name that is not installed throws, so the German part runs
    // only if the process locale could be set.
    if (german.IsActive()) {
        const ScopedGlobalLocale global(std::locale("de_DE.UTF-8"));
        const std::string bundle = folder.Path("bundle.txt");
        ASSERT_TRUE(written.WriteFile(string2wstring(bundle).c_str(), true));
        // Only the first observation is active, so the last one with type 55 does not appear. The
        // point id 0 that was never set is written like any other.
        EXPECT_EQ(FileContent(bundle), "  123          3          0              1e-07               0.01\n");
    }

    // A folder that does not exist: false, and nothing written.
    const std::string nowhere = folder.Path("missing/list.aob");
    // Writing does not create missing folders; it reports the failure through its result.
    EXPECT_FALSE(written.WriteFile(string2wstring(nowhere), false));
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    EXPECT_FALSE(written.WriteFile(static_cast<const wchar_t*>(nullptr), false));
}

TEST(KaBundleAOB, ValidationDeactivatesObservationsOfMissingPoints)
{
    // With points 10 and 20 present, the second observation fails on its second point 30 and the
    // fourth on its first point 40. The third has both points but was inactive, and validation
    // must not switch it on.
    KaBundleAOBList list = ListOf(Observation(true, 1, 10, 20, 0, 1), Observation(true, 1, 10, 30, 0, 1),
                                  Observation(false, 1, 10, 20, 0, 1), Observation(true, 1, 40, 20, 0, 1));
    KaPointList points;
    for (unsigned int id : {10u, 20u})
        points.Add(KaPoint(id, 0, 0, 0));
    // Without a point list the result is 0 and nothing is deactivated; the next call still finds
    // the first observation active.
    EXPECT_EQ(list.ValidateActiveAOB(nullptr), 0);
    // The result counts the observations that remain active, here 1, not the 2 that were switched
    // off.
    EXPECT_EQ(list.ValidateActiveAOB(&points), 1);
    const bool active[] = {true, false, false, false};
    int i = 0;
    for (const KaBundleAOB* aob = list.First(); aob; aob = aob->NextConst(), ++i)
        EXPECT_EQ(aob->IsActive(), active[i]) << i;
}

using AobRecord = RecordItemTest;

TEST_F(AobRecord, TwentyFiveObservationsTake958BytesAndReadBackWhole)
{
    KaBundleAOBList written;
    written.First()->SetActive(true);
    written.First()->SetExtraValue(2.5);
    // This id is above the largest signed 32-bit value, so it would show a conversion to a signed
    // number or a narrower field.
    written.Last()->SetPointId2(0xFFFFFFF0u);
    WriteItem([&](CZipWrapper& z) { EXPECT_TRUE(written.WriteV9(&z)); });
    // The record is an 8-byte head followed by 38 bytes per observation: 8 + 25 * 38 = 958. A
    // change of either size makes records that were stored before unreadable in this form.
    EXPECT_EQ(reader.ReadBytesLeft(), 958u);
    KaBundleAOBList read = ListOf(Observation(true, 1, 2, 3, 4, 5));
    ASSERT_TRUE(read.ReadV9(&reader));
    EXPECT_TRUE(reader.Eof());
    ASSERT_EQ(read.Count(), 25);
    EXPECT_TRUE(read.First()->IsActive());
    EXPECT_EQ(read.First()->GetExtraValue(), 2.5);
    EXPECT_EQ(read.Last()->GetPointId2(), 0xFFFFFFF0u);
    ExpectDefault(*read.Get(1), "second");

    // Any non-zero active field reads as active; a record of three is not filled up.
    const KaBundleAOBList three = ListOf(Observation(false, 8, 1, 2, 3, 4, 5), Observation(true, 9, 1, 2, 3, 4),
                                         Observation(false, 1, 1, 1, 1, 1));
    WriteItem([&](CZipWrapper& z) { three.WriteV9(&z); });
    std::string bytes = RestOfItem();
    ASSERT_EQ(bytes.size(), 8u + 3 * KaBundleAOB::kRecordSize);
    // Byte 8 is the first one after the head and belongs to the active field of the first
    // observation. That one was written inactive, so only the patched 5 can make it read as
    // active.
    bytes[8] = 5;
    WriteBytes(bytes);
    ASSERT_TRUE(read.ReadV9(&reader));
    ASSERT_EQ(read.Count(), 3);
    EXPECT_TRUE(read.First()->IsActive());
    EXPECT_EQ(read.First()->GetExtraValue(), 5.0);

    // A short record is refused and the list stays as it was.
    WriteBytes(bytes, bytes.size() - 1);
    // Three observations take 8 + 3 * 38 = 122 bytes and the item now has 121. The list must not
    // be emptied before the length is known to suffice, or the three entries of the last reading
    // would be lost.
    EXPECT_FALSE(read.ReadV9(&reader));
    EXPECT_EQ(read.Count(), 3);
    EXPECT_EQ(read.Last()->GetType(), 1);
}
