/*
 * Exercises a growable array that keeps its elements as separate heap copies: growth, insertion,
 * removal, deep copying, sorting and searching. Items flattens an array into a vector so that one
 * assertion covers size and order, and TestArray builds an array from a vector and makes the two
 * partial sorts callable from a test. Sorting checks go through ExpectSorts, which compares the
 * values with the standard sort and then the element addresses. Arrays sorted this way are also
 * the input for the binary searches, which need ordered data.
 */
#include "core/objects/TKaArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

template <class T>
std::vector<T> Items(const TKaArray<T>& array)
{
    std::vector<T> items;
    for (int i = 0; i < array.Size(); ++i)
        items.push_back(array[i]);
    return items;
}

template <class T>
class TestArray : public TKaArray<T> {
public:
    explicit TestArray(const std::vector<T>& values)
    {
        // Keeps order and duplicates. The this-> is required because the base class depends on T,
        // so a plain Add would not be looked up there.
        for (const T& v : values)
            this->Add(v);
    }
    using TKaArray<T>::InsertSort;
    using TKaArray<T>::QuickSort;
};

using Ids = std::vector<unsigned int>;

// Sorts the ids and checks the result against the standard sort, and that only element pointers moved:
// every element is still the heap copy it was, holding its value.
void ExpectSorts(const Ids& ids)
{
    TestArray<unsigned int> array(ids);
    // Keyed by address, so the array's order plays no part in the comparison. Swapping pointers
    // leaves each address with its value, while swapping the values themselves would pair an
    // address with another id and fail.
    std::multimap<const unsigned int*, unsigned int> elements;
    for (int i = 0; i < array.Size(); ++i)
        elements.emplace(&array[i], array[i]);

    array.Sort();

    Ids expected = ids;
    std::stable_sort(expected.begin(), expected.end());
    // A failed ASSERT returns from this helper only; the calling test goes on with its next input.
    ASSERT_EQ(Items(array), expected);
    std::multimap<const unsigned int*, unsigned int> after;
    for (int i = 0; i < array.Size(); ++i)
        after.emplace(&array[i], array[i]);
    EXPECT_EQ(after, elements);
}

TEST(TKaArray, GrowsByDoublingAndClearReturnsToTheDefault)
{
    TKaArray<int> array;
    EXPECT_EQ(array.Capacity(), 256);
    // Taken while the capacity is still 256, so the later comparison spans the growth that element
    // 257 forces.
    const int* firstElement = nullptr;
    for (int i = 0; i < 257; ++i) {
        array.Add(i);
        if (i == 0)
            firstElement = &array[0];
    }
    EXPECT_EQ(array.Capacity(), 512);
    EXPECT_EQ(array.Size(), 257);
    EXPECT_EQ(array[256], 256);
    // Elements are heap copies and stay where they are.
    EXPECT_EQ(&array[0], firstElement);

    // Clear also gives up the grown capacity: 512 goes back to 256.
    array.Clear();
    EXPECT_EQ(array.Capacity(), 256);
    EXPECT_EQ(array.Size(), 0);
    EXPECT_TRUE(array.IsEmpty());
}

TEST(TKaArray, SmallCapacityStillGrows)
{
    // Doubling zero or a negative capacity makes no room, so these starting values check that
    // growth gets going anyway.
    for (int capacity : {-3, 0, 1}) {
        TKaArray<int> array(capacity);
        for (int i = 0; i < 5; ++i)
            array.Add(i);
        EXPECT_EQ(array.Size(), 5);
        EXPECT_EQ(array[4], 4);
    }
}

TEST(TKaArray, InsertAndRemoveKeepTheOrder)
{
    TKaArray<std::string> array(2);
    array.Add("b");
    array.Insert("a", 0);
    // Index 2 equals the size here, so this insert appends; the next one uses the same index and
    // pushes "d" back.
    array.Insert("d", 2);
    array.Insert("c", 2);
    EXPECT_EQ(Items(array), (std::vector<std::string>{"a", "b", "c", "d"}));
    array.Remove(1);
    // The first removal closed the gap and left a, c, d, so index 2 now means "d".
    array.Remove(2);
    EXPECT_EQ(Items(array), (std::vector<std::string>{"a", "c"}));
    array.Add("e");
    EXPECT_EQ(Items(array), (std::vector<std::string>{"a", "c", "e"}));
}

TEST(TKaArray, CopiesAreDeepAndCompareByValue)
{
    TKaArray<std::string> source(4);
    source.Add("x");
    source.Add("y");

    TKaArray<std::string> copy(source);
    EXPECT_EQ(copy.Capacity(), 4);
    EXPECT_NE(&copy[0], &source[0]);
    EXPECT_EQ(copy == source, 1);
    copy[1] += "z";
    EXPECT_EQ(source[1], "y");
    EXPECT_EQ(copy != source, 1);

    TKaArray<std::string> assigned;
    assigned.Add("old");
    assigned = source;
    EXPECT_EQ(assigned.Capacity(), 4);
    EXPECT_EQ(Items(assigned), Items(source));
    // Self-assignment must not free the elements before they are copied.
    assigned = assigned;
    EXPECT_EQ(Items(assigned), Items(source));

    // Equal to source as far as it goes, so only the differing sizes can make the comparison fail.
    TKaArray<std::string> shorter;
    shorter.Add("x");
    EXPECT_EQ(shorter == source, 0);
}

TEST(TKaArraySort, SmallAndSpecialArrays)
{
    // Ids(9, 7) is nine sevens, because parentheses pick the count constructor. The last row holds
    // ids above 0x7FFFFFFF, which a signed comparison would place before 0.
    const Ids cases[] = {
        {},
        {5},
        {9, 3},
        {3, 9},
        Ids(9, 7),
        Ids(1000, 7),
        {8, 7, 6, 5, 4, 3, 2, 1},
        {4, 1, 4, 1, 4, 1, 4, 1, 4},
        {0xFFFFFFFF, 1, 0x80000000, 0, 0x7FFFFFFF},
    };
    for (const Ids& ids : cases)
        ExpectSorts(ids);

    // A part of the array only; the selection sort on its own.
    TestArray<unsigned int> array({9, 8, 7, 6, 5, 4});
    // Both bounds are inclusive: positions 1 to 3 hold 8, 7, 6 and become 6, 7, 8, while the rest
    // stays put.
    array.QuickSort(1, 3);
    EXPECT_EQ(Items(array), (Ids{9, 6, 7, 8, 5, 4}));
    // Positions 2 to 5 hold 7, 8, 5, 4 at this point and become 4, 5, 7, 8.
    array.InsertSort(2, 5);
    EXPECT_EQ(Items(array), (Ids{9, 6, 4, 5, 7, 8}));
}

TEST(TKaArraySort, RandomArraysWithDuplicates)
{
    std::mt19937 random(2121);
    for (int length = 0; length <= 1000; length += 7) {
        // A range of 2 yields only zeros and ones, so long arrays are nearly all duplicates; the
        // largest range makes duplicates rare.
        for (unsigned int range : {2u, 50u, 0xFFFFFFFFu}) {
            Ids ids(static_cast<std::size_t>(length));
            for (unsigned int& id : ids)
                id = std::uniform_int_distribution<unsigned int>(0, range - 1)(random);
            SCOPED_TRACE(testing::Message() << length << " ids below " << range);
            ExpectSorts(ids);
        }
    }
}

TEST(TKaArraySort, HundredThousandIdsSortAndSearch)
{
    std::mt19937 random(100000);
    Ids ids(100000);
    // Doubling gives even ids from 0 to 60000, each about three times on average.
    for (unsigned int& id : ids)
        id = std::uniform_int_distribution<unsigned int>(0, 30000)(random) * 2;
    Ids organPipe(100000);
    // Rises from 0 to 50000 in the middle and falls back to 1.
    for (std::size_t i = 0; i < organPipe.size(); ++i)
        organPipe[i] = static_cast<unsigned int>(std::min(i, organPipe.size() - i));
    Ids descending(100000);
    for (std::size_t i = 0; i < descending.size(); ++i)
        descending[i] = static_cast<unsigned int>(descending.size() - i);

    for (const Ids* input : {&ids, &organPipe, &descending})
        ExpectSorts(*input);

    TestArray<unsigned int> up(ids);
    up.Sort();
    TestArray<unsigned int> down({});
    for (int i = up.Size() - 1; i >= 0; --i)
        down.Add(up[i]);
    const TestArray<unsigned int> unsorted(ids);
    const Ids sorted = Items(up);
    // Even ids only: every odd one is absent.
    for (unsigned int id = 0; id <= 60002; ++id) {
        const int foundUp = up.BinSearchUp(id);
        const int foundDown = down.BinSearchDown(id);
        if (!std::binary_search(sorted.begin(), sorted.end(), id)) {
            ASSERT_EQ(foundUp, -1) << id;
            ASSERT_EQ(foundDown, -1) << id;
            continue;
        }
        // With duplicates several indices are right, so the value found is checked and not its
        // position.
        ASSERT_GE(foundUp, 0) << id;
        EXPECT_EQ(up[foundUp], id);
        ASSERT_GE(foundDown, 0) << id;
        EXPECT_EQ(down[foundDown], id);
        // The linear search must return the first occurrence. It scans the array, so only every
        // thousandth id is tried.
        if (id % 1000 == 0) {
            const auto first = std::find(ids.begin(), ids.end(), id);
            EXPECT_EQ(unsorted.Search(id, 0), static_cast<int>(first - ids.begin()));
        }
    }
}

TEST(TKaArraySearch, BinarySearchInBothDirections)
{
    const struct {
        Ids ids;
        unsigned int value;
        int up;
    } ascending[] = {
        {{}, 3, -1},
        {{3, 5, 9}, 5, 1},
        {{3, 5, 9}, 4, -1},
        {{3, 5, 9}, 3, 0},
        {{3, 5, 9}, 9, 2},
        {{3, 5, 9}, 10, -1},
        {{3, 5, 9}, 0, -1},
        // Unsigned: the largest ids come last.
        {{1, 0x80000000, 0xFFFFFFFF}, 0xFFFFFFFF, 2},
        {{1, 0x80000000, 0xFFFFFFFF}, 0x80000000, 1},
    };
    for (const auto& c : ascending) {
        const TestArray<unsigned int> up(c.ids);
        EXPECT_EQ(up.BinSearchUp(c.value), c.up) << c.value;
        // Reversal moves index i to size - 1 - i: the 9 in {3, 5, 9} goes from 2 to 3 - 1 - 2 = 0.
        // The ids in a row are distinct, so exactly one index is right.
        Ids reversed(c.ids.rbegin(), c.ids.rend());
        const TestArray<unsigned int> down(reversed);
        EXPECT_EQ(down.BinSearchDown(c.value), c.up < 0 ? -1 : static_cast<int>(c.ids.size()) - 1 - c.up)
            << c.value;
    }
}

TEST(TKaArraySearch, LinearSearchInARange)
{
    const TestArray<unsigned int> array({4, 7, 4, 9, 7});
    // The end is exclusive and -1 means up to the end: 7 searched in [2, 4) misses the one at
    // index 4, but is found there with -1. A start beyond the end finds nothing.
    const struct {
        unsigned int value;
        int from, to, found;
    } cases[] = {
        {7, 0, -1, 1}, {7, 2, -1, 4}, {7, 2, 4, -1}, {4, 1, 3, 2},
        {9, 3, 3, -1}, {9, 4, 2, -1}, {5, 0, -1, -1}, {4, 0, 5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(array.Search(c.value, c.from, c.to), c.found) << c.value << " in [" << c.from << ", " << c.to << ")";
}

} // namespace
