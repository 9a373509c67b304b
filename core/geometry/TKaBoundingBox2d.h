#pragma once
// Axis-parallel box of the plane with limits of type T. An empty box holds the largest value of T in
// Xmin and Ymin and the smallest in Xmax and Ymax; it contains nothing and overlaps nothing.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>

template <class T>
class TKaBoundingBox2d {
public:
    // Empty.
    TKaBoundingBox2d() = default;
    // The box with the two corners, in any order.
    TKaBoundingBox2d(T x1, T y1, T x2, T y2)
        : m_xmin(std::min(x1, x2)), m_ymin(std::min(y1, y2)), m_xmax(std::max(x1, x2)), m_ymax(std::max(y1, y2))
    {
    }

    // Widens the box to contain the point.
    void Update(T x, T y)
    {
        m_xmin = std::min(m_xmin, x);
        m_ymin = std::min(m_ymin, y);
        m_xmax = std::max(m_xmax, x);
        m_ymax = std::max(m_ymax, y);
    }
    // Adds the values to Xmin, Xmax, Ymin, Ymax (in this order); integer limits stop at the ends of
    // their type.
    void Adjust(T dXmin, T dXmax, T dYmin, T dYmax)
    {
        m_xmin = Sum(m_xmin, dXmin);
        m_xmax = Sum(m_xmax, dXmax);
        m_ymin = Sum(m_ymin, dYmin);
        m_ymax = Sum(m_ymax, dYmax);
    }

    // Xmax - Xmin and Ymax - Ymin: negative for an empty box (integer sizes stop at the ends of their type).
    T GetXSize() const { return Difference(m_xmax, m_xmin); }
    T GetYSize() const { return Difference(m_ymax, m_ymin); }
    T GetWidth() const { return GetXSize(); }
    T GetHeight() const { return GetYSize(); }

    T Xmin() const { return m_xmin; }
    T Ymin() const { return m_ymin; }
    T Xmax() const { return m_xmax; }
    T Ymax() const { return m_ymax; }

    // No limit holds its empty value.
    bool IsValid() const { return m_xmin != kMax && m_ymin != kMax && m_xmax != kLowest && m_ymax != kLowest; }

    // Both the x and the y ranges meet: inclusive lets ranges that only touch meet, otherwise they must
    // share a positive length.
    bool Overlap(const TKaBoundingBox2d& box, bool inclusive) const
    {
        return Meet(m_xmin, m_xmax, box.m_xmin, box.m_xmax, inclusive) &&
               Meet(m_ymin, m_ymax, box.m_ymin, box.m_ymax, inclusive);
    }
    // The point lies in the box: limits included when inclusive.
    bool Overlap(T x, T y, bool inclusive) const
    {
        if (inclusive)
            return m_xmin <= x && x <= m_xmax && m_ymin <= y && y <= m_ymax;
        return m_xmin < x && x < m_xmax && m_ymin < y && y < m_ymax;
    }

    // Does nothing.
    void DbgPrintf(const char*, ...) const {}

protected:
    void MakeEmpty() { *this = TKaBoundingBox2d(); }

private:
    static constexpr T kMax = std::numeric_limits<T>::max();
    static constexpr T kLowest = std::numeric_limits<T>::lowest();

    static bool Meet(T lo1, T hi1, T lo2, T hi2, bool inclusive)
    {
        return inclusive ? lo1 <= hi2 && lo2 <= hi1 : lo1 < hi2 && lo2 < hi1;
    }
    static T Clamp(std::int64_t v) { return static_cast<T>(std::clamp<std::int64_t>(v, kLowest, kMax)); }
    static T Sum(T a, T b)
    {
        if constexpr (std::is_integral_v<T>)
            return Clamp(std::int64_t{a} + b);
        else
            return a + b;
    }
    static T Difference(T a, T b)
    {
        if constexpr (std::is_integral_v<T>)
            return Clamp(std::int64_t{a} - b);
        else
            return a - b;
    }

    T m_xmin = kMax;
    T m_ymin = kMax;
    T m_xmax = kLowest;
    T m_ymax = kLowest;
};
