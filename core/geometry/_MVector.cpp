#include "core/geometry/_MVector.h"

#include "core/util/KaNumberText.h"

#include <cmath>

double _MVector::Abs() const
{
    return std::sqrt(m_v[0] * m_v[0] + m_v[1] * m_v[1] + m_v[2] * m_v[2]);
}

void _MVector::AddScaled(const _MVector& v, double factor)
{
    for (int i = 0; i < 3; ++i)
        m_v[i] += factor * v.m_v[i];
}

void _MVector::DbgPrintf(const char*) const {}

std::string _MVector::AsString() const
{
    return StringPrintfC("[% .5f % .5f % .5f %.5f] |%.4f|", m_v[0], m_v[1], m_v[2], m_v[3], Abs());
}
