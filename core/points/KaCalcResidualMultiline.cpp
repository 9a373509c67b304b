#include "core/points/KaCalcResidualMultiline.h"

#include <cmath>

double KaCalcResidualMultiline(KaPoint*, double a, double b, double c)
{
    double value = std::fabs(a * a * b * b * c);
    for (int i = 0; i < 9; ++i)
        value = value * value * value;
    return value;
}
