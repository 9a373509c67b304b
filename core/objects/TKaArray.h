#pragma once
// Growable array that owns one heap copy per element, so elements never move when the array grows.

#include <algorithm>
#include <memory>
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

    // No bounds check.
    T& operator[](int index) { return *m_items[index]; }
    const T& operator[](int index) const { return *m_items[index]; }

    int Size() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    int Capacity() const { return static_cast<int>(m_items.size()); }

protected:
    static constexpr int kDefaultCapacity = 256;

    // Deletes every element and starts again with the given capacity (at least 1) and null entries.
    void Init(int capacity)
    {
        m_items.clear();
        m_items.resize(static_cast<std::size_t>(std::max(capacity, 1)));
        m_count = 0;
    }

    // Keeps the first min(old, new) entries; the others are null. Never below 1 entry.
    void Reallocate(int capacity)
    {
        const int size = std::max(capacity, 1);
        m_items.resize(static_cast<std::size_t>(size));
        m_count = std::min(m_count, size);
    }

private:
    void CopyElements(const TKaArray& other)
    {
        for (int i = 0; i < other.m_count; ++i)
            m_items[i] = std::make_unique<T>(*other.m_items[i]);
        m_count = other.m_count;
    }

    std::vector<std::unique_ptr<T>> m_items;
    int m_count = 0;
};
