#pragma once
// Growing array of values, with the host's names for the few operations the plug-in uses.

#include <algorithm>
#include <cstddef>
#include <vector>

template <typename T>
class AcArray {
public:
    AcArray() = default;
    AcArray(std::initializer_list<T> values) : m_items(values) {}

    AcArray& append(const T& value)
    {
        m_items.push_back(value);
        return *this;
    }
    int length() const { return static_cast<int>(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    void removeAll() { m_items.clear(); }
    void removeAt(int index) { m_items.erase(m_items.begin() + index); }
    void reverse() { std::reverse(m_items.begin(), m_items.end()); }
    // Index of the first equal value, or -1.
    int find(const T& value) const
    {
        auto it = std::find(m_items.begin(), m_items.end(), value);
        return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
    }
    T& operator[](int index) { return m_items[static_cast<std::size_t>(index)]; }
    const T& operator[](int index) const { return m_items[static_cast<std::size_t>(index)]; }
    T& at(int index) { return m_items.at(static_cast<std::size_t>(index)); }
    const T& at(int index) const { return m_items.at(static_cast<std::size_t>(index)); }
    T& first() { return m_items.front(); }
    T& last() { return m_items.back(); }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<T> m_items;
};
