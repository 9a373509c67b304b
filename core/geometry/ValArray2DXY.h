#pragma once
// Rectangular array of values addressed by (x, y): element (x, y) lies at linear index x + y·width, so
// x runs fastest.

#include "core/geometry/ValArray2DBase.h"

template <class T>
class ValArray2DXY : public ValArray2DBase<T> {
public:
    ValArray2DXY() = default;
    using ValArray2DBase<T>::ValArray2DBase;
    ValArray2DXY(const ValArray2DXY& other) = default;
    ValArray2DXY& operator=(const ValArray2DXY& other) = default;
    ValArray2DXY(ValArray2DXY&& other) noexcept = default;
    ValArray2DXY& operator=(ValArray2DXY&& other) noexcept = default;
    ~ValArray2DXY() override = default;

    // Neither coordinate is checked.
    T& operator()(int x, int y) { return this->m_values[Index(x, y)]; }
    const T& operator()(int x, int y) const { return this->m_values[Index(x, y)]; }

    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(this->m_width);
    }
};
