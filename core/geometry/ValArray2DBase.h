#pragma once
// Rectangular array of values in one block: width × height elements by linear index. An empty array has
// no storage and both sizes 0.

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

template <class T>
class ValArray2DBase {
public:
    // Grids of this many elements or more are not allocated.
    static constexpr std::int64_t kMaxElements = std::int64_t{1} << 30;

    ValArray2DBase() = default;
    // width × height zeros (see Allocate).
    ValArray2DBase(int width, int height) { Allocate(width, height); }
    ValArray2DBase(const ValArray2DBase& other) = default;
    ValArray2DBase& operator=(const ValArray2DBase& other) = default;
    ValArray2DBase(ValArray2DBase&& other) noexcept = default;
    ValArray2DBase& operator=(ValArray2DBase&& other) noexcept = default;
    virtual ~ValArray2DBase() = default;

    // Sizes that can be allocated: neither negative, and fewer than kMaxElements elements in all.
    static bool CanAllocate(std::int64_t width, std::int64_t height)
    {
        return width >= 0 && height >= 0 && width <= kMaxElements && height <= kMaxElements
               && width * height < kMaxElements;
    }

    // Replaces the array by width × height zeros; throws std::bad_alloc, leaving the array as it was, for
    // sizes that cannot be allocated.
    void Allocate(int width, int height)
    {
        if (!CanAllocate(width, height))
            throw std::bad_alloc();
        m_values.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), T{});
        m_values.shrink_to_fit();
        m_width = width;
        m_height = height;
    }
    // Empty, without storage.
    void Clear()
    {
        m_values = std::vector<T>();
        m_width = m_height = 0;
    }

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    std::size_t Size() const { return m_values.size(); }
    // Element by linear index, not checked.
    T& operator[](std::size_t index) { return m_values[index]; }
    const T& operator[](std::size_t index) const { return m_values[index]; }
    T* Data() { return m_values.data(); }
    const T* Data() const { return m_values.data(); }

protected:
    std::vector<T> m_values;
    int m_width = 0;
    int m_height = 0;
};
