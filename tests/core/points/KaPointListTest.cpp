#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"
#include "tests/core/objects/EventLog.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

struct Spec {
    unsigned int id;
    unsigned int photo;
    const wchar_t* name;
};

// Points with the given ids, photo numbers and names, the n-th at (n, 0, 0).
void Fill(KaPointList& list, std::initializer_list<Spec> specs)
{
    double x = 0;
    for (const Spec& spec : specs) {
        KaPoint* point = list.Add(new KaPoint(spec.id, x++, 0, 0));
        point->SetPhotoNumber(spec.photo);
        point->SetName(spec.name);
    }
}

int Position(const KaPointList& list, const KaPoint* point)
{
    int index = 0;
    for (const KaPoint* p = list.First(); p; p = p->NextConst(), ++index) {
        if (p == point)
            return index;
    }
    return -1;
}

TEST(KaPointList, FindByIdAndPhotoFromAStartPoint)
{
    KaPointList list;
    Fill(list, {{12, 1, L"a"}, {5, 0, L"b"}, {12, 3, L"c"}, {7, 0, L"d"}, {12, 1, L"e"}});
    struct Case {
        unsigned int id;
        unsigned int photo;
        int start;    // index of the start point, -1 for none
        int expected; // index found, -1 for none
    };
    const Case cases[] = {
        {12, 0, -1, 0}, {12, 3, -1, 2}, {12, 2, -1, -1}, {5, 0, -1, 1},
        {12, 0, 3, 4},  // forward from the start first
        {5, 0, 3, 1},   // then backward from it
        {12, 3, 4, 2},  {12, 0, 2, 2}, {99, 0, 2, -1},
    };
    for (const Case& c : cases) {
        KaPoint* start = c.start < 0 ? nullptr : list.Get(c.start);
        EXPECT_EQ(Position(list, list.Find(c.id, c.photo, start)), c.expected)
            << c.id << "/" << c.photo << " from " << c.start;
    }

    EXPECT_EQ(Position(list, list.Find(std::wstring(L"c"))), 2);
    EXPECT_EQ(list.Find(std::wstring(L"C")), nullptr) << "names compare exactly";
    EXPECT_EQ(Position(list, list.Find(7u)), 3) << "the list's own id search stays available";
}

TEST(KaPointList, FindInSortedListGivesUpAtALargerId)
{
    KaPointList list;
    Fill(list, {{1, 0, L""}, {3, 0, L""}, {7, 0, L""}, {5, 0, L""}});
    EXPECT_EQ(list.FindInSortedList(5), nullptr);
    EXPECT_EQ(Position(list, list.FindInSortedList(3)), 1);
    EXPECT_EQ(Position(list, list.FindInSortedList(7)), 2);
    EXPECT_EQ(list.FindInSortedList(2), nullptr);
}

TEST(KaPointList, FindNearestTakesTheEarliestOfEqualDistances)
{
    KaPointList list;
    double distance = -1;
    EXPECT_EQ(list.FindNearest(KaPoint(), &distance), nullptr);
    EXPECT_EQ(distance, 0);

    list.Add(new KaPoint(1, 0, 0, 0));
    list.Add(new KaPoint(2, 4, 0, 0));
    list.Add(new KaPoint(3, 0, 3, 4));
    list.Add(new KaPoint(4, 2, 0, 0));
    EXPECT_EQ(list.FindNearest(KaPoint(0, 3, 0, 0), &distance)->GetId(), 2u);
    EXPECT_EQ(distance, 1);
    EXPECT_EQ(list.FindNearest(KaPoint(0, 1, 0, 0), nullptr)->GetId(), 1u);
    EXPECT_EQ(list.FindNearest(KaPoint(0, 0, 3, 4), &distance)->GetId(), 3u);
    EXPECT_EQ(distance, 0);
}

TEST(KaPointList, StatisticsAndControlInformation)
{
    KaPointList list;
    for (int flags : {0, 1, 2, 4, 5, 8})
        list.Add(new KaPoint(1))->SetFlag(flags);
    unsigned int count = 0;
    unsigned int used = 0;
    list.GetStat(count, used);
    EXPECT_EQ(count, 6u);
    EXPECT_EQ(used, 3u);
    EXPECT_FALSE(list.HasControlPoints());

    list.Last()->SetControlFlags(4);
    EXPECT_TRUE(list.HasControlPoints());
    Log log;
    Recorder<KaPoint> recorder(log);
    recorder.SetNotifyParent(&list);
    list.RemoveControlInformation();
    EXPECT_FALSE(list.HasControlPoints());
    EXPECT_EQ(log, Log{"changed -"});
}

TEST(KaPointList, CopiesAndCommonPoints)
{
    KaPointList a;
    Fill(a, {{1, 0, L"a1"}, {2, 0, L"a2"}, {3, 0, L"a3"}, {2, 0, L"a2b"}});
    KaPointList b;
    Fill(b, {{3, 0, L"b3"}, {2, 0, L"b2"}, {9, 0, L"b9"}});

    KaPointList common;
    EXPECT_EQ(FindCommonKaPointById(a, b, &common), 3);
    std::wstring names;
    for (const KaPoint* p = common.First(); p; p = p->NextConst())
        names += p->GetName() + L" ";
    EXPECT_EQ(names, L"a2 a3 a2b ");
    EXPECT_EQ(FindCommonKaPointById(a, KaPointList(), &common), 0);

    const KaPointList copy(a);
    EXPECT_EQ(copy.Count(), 4);
    EXPECT_NE(copy.First(), a.First());
    KaPointList assigned;
    Log log;
    Recorder<KaPoint> recorder(log);
    recorder.SetNotifyParent(&assigned);
    assigned = b;
    EXPECT_EQ(assigned.Count(), 3);
    EXPECT_EQ(assigned.First()->GetName(), L"b3");
    EXPECT_EQ(log, Log{"changed -"});
}

} // namespace
