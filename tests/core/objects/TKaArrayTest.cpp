#include "core/objects/TKaArray.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::vector<std::string> Items(const TKaArray<std::string>& array)
{
    std::vector<std::string> items;
    for (int i = 0; i < array.Size(); ++i)
        items.push_back(array[i]);
    return items;
}

TEST(TKaArray, GrowsByDoublingAndClearReturnsToTheDefault)
{
    TKaArray<int> array;
    EXPECT_EQ(array.Capacity(), 256);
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

    array.Clear();
    EXPECT_EQ(array.Capacity(), 256);
    EXPECT_EQ(array.Size(), 0);
    EXPECT_TRUE(array.IsEmpty());
}

TEST(TKaArray, SmallCapacityStillGrows)
{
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
    array.Insert("d", 2);
    array.Insert("c", 2);
    EXPECT_EQ(Items(array), (std::vector<std::string>{"a", "b", "c", "d"}));
    array.Remove(1);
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
    assigned = assigned;
    EXPECT_EQ(Items(assigned), Items(source));

    TKaArray<std::string> shorter;
    shorter.Add("x");
    EXPECT_EQ(shorter == source, 0);
}

} // namespace
