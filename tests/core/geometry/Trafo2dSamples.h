#pragma once
// A 2D transformation of a type with the given leading coefficients, the others 0.

#include "core/geometry/KaTrafo2d.h"

#include <vector>

inline KaTrafo2d WithCoefficients(eKaTrafo2DType type, const std::vector<double>& c)
{
    KaTrafo2d trafo;
    trafo.SetType(type);
    for (std::size_t i = 0; i < c.size(); ++i)
        trafo.SetCoefficient(static_cast<int>(i), c[i]);
    return trafo;
}
