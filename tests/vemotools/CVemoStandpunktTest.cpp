#include "vemotools/CVemoStandpunkt.h"
#include "vemotools/CVemoStandpunktList.h"

#include <gtest/gtest.h>

namespace {

TEST(CVemoStandpunkt, CopyCarriesIdNameAndPositionButStaysOutOfTheList)
{
    CVemoStandpunktList list;
    CVemoStandpunkt* first = list.Add(new CVemoStandpunkt(L"S1", 1000.5, 2000.25, 101.2, 1.55));
    first->SetId(7);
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
