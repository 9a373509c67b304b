/*
 * Checks the station element in two halves: copying and comparing in memory, then writing a list
 * as text and reading it back through KaReader. StationFile carries the second half: its
 * constructor puts the text into a temporary file, links the station keyword to its own handler
 * and runs the parser, so the stations and the error count are final once it returns. The round
 * trip compares what was written with what was read, field by field. The malformed-record test
 * feeds the same helper with a broken record followed by a good one.
 */
#include "core/textio/KaReader.h"
#include "vemotools/CVemoStandpunkt.h"
#include "vemotools/CVemoStandpunktList.h"

#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace {

TEST(CVemoStandpunkt, CopyCarriesIdNameAndPositionButStaysOutOfTheList)
{
    CVemoStandpunktList list;
    CVemoStandpunkt* first = list.Add(new CVemoStandpunkt(L"S1", 1000.5, 2000.25, 101.2, 1.55));
    first->SetId(7);
    // The second element gives the first a successor; without it, a null Next() in the copy would
    // not show that the link was left behind.
    list.Add(new CVemoStandpunkt(L"S2", 1, 2, 3, 0));

    CVemoStandpunkt copy(*first);
    EXPECT_EQ(copy.GetId(), 7u);
    EXPECT_EQ(copy.GetName(), L"S1");
    EXPECT_EQ(copy.GetX(), 1000.5);
    EXPECT_EQ(copy.GetY(), 2000.25);
    EXPECT_EQ(copy.GetZ(), 101.2);
    EXPECT_EQ(copy.GetInstrumentHeight(), 1.55);
    EXPECT_EQ(copy.Next(), nullptr);
    EXPECT_EQ(first->Next()->GetName(), L"S2");

    // Assignment takes the values and leaves the target where it is in its list.
    *first = CVemoStandpunkt(L"S3", 4, 5, 6, 1.7);
    EXPECT_EQ(first->GetName(), L"S3");
    EXPECT_EQ(first->Next()->GetName(), L"S2");

    // The station has id 7, yet the point comes back with id 0: only the coordinates go into it.
    const KaPoint pos = copy.GetPos();
    EXPECT_EQ(pos.GetId(), 0u);
    EXPECT_EQ(pos.x, 1000.5);
    EXPECT_EQ(pos.y, 2000.25);
    EXPECT_EQ(pos.z, 101.2);
}

TEST(CVemoStandpunkt, DiffersByNamePositionOrHeightButNotById)
{
    const CVemoStandpunkt base(L"S1", 1, 2, 3, 1.5);
    CVemoStandpunkt same(base);
    same.SetId(99);
    EXPECT_FALSE(base != same);
    EXPECT_TRUE(base == same);

    struct Change {
        const char* what;
        void (*apply)(CVemoStandpunkt&);
    };
    // Each entry changes one field of a fresh copy, so a field the comparison overlooks fails
    // under its own label. The name differs only in case, S1 against s1, which must count as a
    // difference.
    const Change changes[] = {
        {"name", [](CVemoStandpunkt& s) { s.SetName(L"s1"); }},
        {"x", [](CVemoStandpunkt& s) { s.SetX(1.0001); }},
        {"y", [](CVemoStandpunkt& s) { s.SetY(-2); }},
        {"z", [](CVemoStandpunkt& s) { s.SetZ(3.5); }},
        {"height", [](CVemoStandpunkt& s) { s.SetInstrumentHeight(0); }},
    };
    for (const Change& change : changes) {
        CVemoStandpunkt other(base);
        change.apply(other);
        EXPECT_TRUE(base != other) << change.what;
    }
}

} // namespace

namespace {

// The station records of a project file read into a list; the reader goes on after an error.
class StationFile : public LinkHdl {
public:
    explicit StationFile(const std::string& text)
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the reader opens it.
        std::ofstream(m_folder.Path("stations.vpx"), std::ios::binary) << text;
        KaReader reader(m_folder.WidePath("stations.vpx"));
        KaReaderObject keyword(CVemoStandpunkt::FileToken, Link(this, &StationFile::Read));
        reader.RegisterObject(keyword);
        reader.SetParserErrorHdl(Link(this, &StationFile::GoOn));
        reader.DoProcess(true);
        // The reader lives only as long as the constructor, so its count is kept in a member.
        errors = reader.GetReadErrorCount();
    }

    CVemoStandpunktList stations;
    int errors = 0;

private:
    std::int32_t Read(void* object)
    {
        stations.AddStandpunkt(static_cast<KaReaderObject*>(object));
        return 1;
    }
    std::int32_t GoOn(void*) { return 1; }

    ScopedTempFolder m_folder;
};

// Comparing bits is stricter than ==, which takes -0.0 and 0.0 for equal.
std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

TEST(CVemoStandpunktFile, EveryFieldReadsBackExactly)
{
    CVemoStandpunktList list;
    list.Add(new CVemoStandpunkt(L"S1", 1000.5, 2000.25, 101.2, 1.55))->SetId(1);
    // The sum is 0.30000000000000004, which needs 17 significant digits to survive as text, and
    // the id lies above the signed 32-bit maximum of 2147483647.
    list.Add(new CVemoStandpunkt(L"M\u00FCller \"Nord\" 100%", 0.1 + 0.2, -0.0, 1.0 / 3.0, 1e-300))->SetId(4000000000u);
    list.Add(new CVemoStandpunkt(L"", 5e-324, -1.7976931348623157e308, 123456789012345678.0, 0))->SetId(0);
    list.Add(new CVemoStandpunkt(L"ohne Wert", std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                 1.5))->SetId(7);
    std::ostringstream text;
    list.Write(text);
    EXPECT_EQ(text.str().substr(0, text.str().find('\n')), "VEMOSTANDPUNKT {    1 \"S1\" 1000.5 2000.25 101.2 1.55}");

    const StationFile file(text.str());
    EXPECT_EQ(file.errors, 0);
    // The loop below walks both lists in step and follows read without a null check, so unequal
    // counts have to end the test here.
    ASSERT_EQ(file.stations.Count(), list.Count());
    const CVemoStandpunkt* read = file.stations.First();
    for (const CVemoStandpunkt* written = list.First(); written; written = written->NextConst(), read = read->NextConst()) {
        SCOPED_TRACE(written->GetId());
        EXPECT_EQ(read->GetId(), written->GetId());
        EXPECT_EQ(read->GetName(), written->GetName());
        const double values[] = {written->GetX(), written->GetY(), written->GetZ(), written->GetInstrumentHeight()};
        const double got[] = {read->GetX(), read->GetY(), read->GetZ(), read->GetInstrumentHeight()};
        for (int i = 0; i < 4; ++i) {
            // NaN compares unequal even to itself, and its bit pattern need not survive as text,
            // so it is enough that NaN comes back as NaN.
            if (std::isnan(values[i]))
                EXPECT_TRUE(std::isnan(got[i]));
            else
                EXPECT_EQ(Bits(got[i]), Bits(values[i])) << i;
        }
    }
}

TEST(CVemoStandpunktFile, AMalformedRecordAddsNothingAndTheNextOneStillReads)
{
    const struct {
        const char* what;
        const char* record;
    } cases[] = {
        {"height missing", "VEMOSTANDPUNKT { 1 \"A\" 1 2 3 }"},
        {"a value too many", "VEMOSTANDPUNKT { 1 \"A\" 1 2 3 4 5 }"},
        {"a word for a number", "VEMOSTANDPUNKT { 1 \"A\" 1 zwei 3 4 }"},
        {"name without quotes", "VEMOSTANDPUNKT { 1 A 1 2 3 4 }"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StationFile file(std::string(c.record) + "\nVEMOSTANDPUNKT { 2 \"B\" 5 6 7 1.5 }\n");
        EXPECT_GE(file.errors, 1);
        // A count of 1 shows that the broken record left no half-filled station behind, and it
        // guards the First() calls below.
        ASSERT_EQ(file.stations.Count(), 1);
        EXPECT_EQ(file.stations.First()->GetName(), L"B");
        EXPECT_EQ(file.stations.First()->GetInstrumentHeight(), 1.5);
    }

    const StationFile cut("VEMOSTANDPUNKT { 2 \"B\" 5 6 7");
    EXPECT_EQ(cut.stations.Count(), 0) << "a file that ends inside the record";
    EXPECT_GE(cut.errors, 1);
}

} // namespace
