#pragma once
// Growable array that owns one heap copy per element, so elements never move when the array grows or is
// sorted. Sorting and searching compare elements with <, <= and ==.

#include <algorithm>
#include <cassert>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

template <class T>
class TKaArray {
public:
    TKaArray() { Init(kDefaultCapacity); }
    // A capacity below 1 is taken as 1.
    explicit TKaArray(int capacity) { Init(capacity); }
    TKaArray(const TKaArray& other)
    {
        Init(other.Capacity());
        CopyElements(other);
    }
    virtual ~TKaArray() = default;

    TKaArray& operator=(const TKaArray& other)
    {
        if (&other != this) {
            Init(other.Capacity());
            CopyElements(other);
        }
        return *this;
    }

    void Add(const T& value) { Insert(value, m_count); }

    // 0 <= index <= Size() is the caller's duty.
    void Insert(const T& value, int index)
    {
        auto item = std::make_unique<T>(value);
        if (m_count >= Capacity())
            Reallocate(2 * m_count);
        Allocate();
        std::move_backward(m_items.begin() + index, m_items.begin() + m_count, m_items.begin() + m_count + 1);
        m_items[index] = std::move(item);
        ++m_count;
    }

    // 0 <= index < Size() is the caller's duty.
    void Remove(int index)
    {
        m_items[index].reset();
        std::move(m_items.begin() + index + 1, m_items.begin() + m_count, m_items.begin() + index);
        --m_count;
    }

    // Deletes every element and returns to the default capacity.
    void Clear() { Init(kDefaultCapacity); }

    int operator==(const TKaArray& other) const
    {
        if (m_count != other.m_count)
            return 0;
        for (int i = 0; i < m_count; ++i) {
            if (!(*m_items[i] == *other.m_items[i]))
                return 0;
        }
        return 1;
    }
    int operator!=(const TKaArray& other) const { return !(*this == other); }

    // Ascending; elements that compare equal may change places. Only element pointers move.
    void Sort() { QuickSort(0, m_count - 1); }

    // In an array sorted ascending (descending): the index of an element equal to value, or -1. Of equal
    // elements, whichever the halving meets first.
    int BinSearchUp(const T& value) const { return BinSearch(value, true); }
    int BinSearchDown(const T& value) const { return BinSearch(value, false); }
    // The first index in [from, to) whose element equals value, or -1; to = -1 stands for Size().
    int Search(const T& value, int from, int to = -1) const
    {
        if (to == -1)
            to = m_count;
        assert(from >= 0 && to <= m_count);
        for (int i = from; i < to; ++i) {
            if (*m_items[i] == value)
                return i;
        }
        return -1;
    }

    // No bounds check.
    T& operator[](int index) { return *m_items[index]; }
    const T& operator[](int index) const { return *m_items[index]; }

    int Size() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    int Capacity() const { return m_capacity; }

protected:
    static constexpr int kDefaultCapacity = 256;

    // Quicksort with the middle element as pivot, pending ranges on a stack of their own, the larger part
    // waiting, and ranges of at most 8 elements left to InsertSort.
    void QuickSort(int lo, int hi)
    {
        constexpr int kStackSize = 30;
        constexpr int kSmallRange = 8;
        if (hi - lo + 1 < 2)
            return;
        std::pair<int, int> pending[kStackSize];
        int stacked = 0;
        const auto push = [&](int from, int to) {
            assert(stacked < kStackSize);
            pending[stacked++] = {from, to};
        };
        for (;;) {
            if (hi - lo + 1 <= kSmallRange) {
                InsertSort(lo, hi);
                if (stacked == 0)
                    return;
                std::tie(lo, hi) = pending[--stacked];
                continue;
            }
            Swap(lo + (hi - lo + 1) / 2, lo);
            const T& pivot = *m_items[lo];
            int i = lo;
            int j = hi + 1;
            for (;;) {
                do
                    ++i;
                while (i <= hi && *m_items[i] <= pivot);
                do
                    --j;
                while (j > lo && pivot <= *m_items[j]);
                if (j < i)
                    break;
                Swap(i, j);
            }
            Swap(lo, j);

            // Left part [lo, j - 1], right part [i, hi].
            const int leftLo = lo, leftHi = j - 1, rightLo = i, rightHi = hi;
            const bool left = leftHi - leftLo >= 1;
            const bool right = rightHi - rightLo >= 1;
            if (leftHi - leftLo > rightHi - rightLo) {
                if (left)
                    push(leftLo, leftHi);
                if (right) {
                    lo = rightLo;
                    continue;
                }
            } else {
                if (right)
                    push(rightLo, rightHi);
                if (left) {
                    hi = leftHi;
                    continue;
                }
            }
            if (stacked == 0)
                return;
            std::tie(lo, hi) = pending[--stacked];
        }
    }

    // Selection sort: the last of the largest elements goes to the end, then the range shrinks by one.
    void InsertSort(int lo, int hi)
    {
        for (; hi > lo; --hi) {
            int largest = lo;
            for (int k = lo + 1; k <= hi; ++k) {
                if (*m_items[largest] <= *m_items[k])
                    largest = k;
            }
            Swap(largest, hi);
        }
    }

    void Swap(int i, int j) { std::swap(m_items[i], m_items[j]); }

    // Deletes every element and starts again with the given capacity (at least 1) and null entries, which
    // the first insertion allocates: most arrays (the observers of a list) stay empty.
    void Init(int capacity)
    {
        m_items.clear();
        m_capacity = std::max(capacity, 1);
        m_count = 0;
    }

    // Keeps the first min(old, new) entries; the others are null. Never below 1 entry.
    void Reallocate(int capacity)
    {
        m_capacity = std::max(capacity, 1);
        if (!m_items.empty())
            m_items.resize(static_cast<std::size_t>(m_capacity));
        m_count = std::min(m_count, m_capacity);
    }

private:
    int BinSearch(const T& value, bool ascending) const
    {
        int lo = 0;
        int hi = m_count - 1;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const T& element = *m_items[mid];
            if (element == value)
                return mid;
            if ((element < value) == ascending)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
        return -1;
    }

    void Allocate()
    {
        if (m_items.empty())
            m_items.resize(static_cast<std::size_t>(m_capacity));
    }

    void CopyElements(const TKaArray& other)
    {
        if (other.m_count > 0)
            Allocate();
        for (int i = 0; i < other.m_count; ++i)
            m_items[i] = std::make_unique<T>(*other.m_items[i]);
        m_count = other.m_count;
    }

    // Empty, or m_capacity entries.
    std::vector<std::unique_ptr<T>> m_items;
    int m_capacity = 1;
    int m_count = 0;
};
