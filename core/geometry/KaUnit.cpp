#include "core/geometry/KaUnit.h"

#include "core/points/KaPoint.h"
#include "core/util/KaString.h"

#include <utility>

namespace {

constexpr double kPi = 3.141592653589793;

// Searched in this order: "mm" and "cm" also contain "m".
constexpr std::pair<const wchar_t*, eKaUnit> kUnitTexts[] = {
    {L"\u00B5m", KaUnitMicrometer}, {L"mm", KaUnitMillimeter}, {L"cm", KaUnitCentimeter}, {L"m", KaUnitMeter},
    {L"ft", KaUnitFoot},            {L"in", KaUnitInch},       {L"pixel", KaUnitPixel},
};

} // namespace

double GetUnitFactor(eKaUnit unit)
{
    switch (unit) {
    case KaUnitMillimeter:
        return 0.001;
    case KaUnitCentimeter:
        return 0.01;
    case KaUnitMicrometer:
        return 1e-6;
    case KaUnitFoot:
        return 0.3048;
    case KaUnitInch:
        return 0.0254;
    case KaUnitDegree:
        return kPi / 180;
    case KaUnitGon:
        return 1 / kGonPerRadian;
    default:
        return 1;
    }
}

double GetUnitFactor(eKaUnit from, eKaUnit to) { return GetUnitFactor(from) / GetUnitFactor(to); }

void ConvertUnit(double* value, eKaUnit from, eKaUnit to) { *value *= GetUnitFactor(from, to); }

void ConvertUnit(KaPoint* point, eKaUnit from, eKaUnit to) { MultiplyKaPoint(point, GetUnitFactor(from, to)); }

void MultiplyKaPoint(KaPoint* point, double factor)
{
    point->x *= factor;
    point->y *= factor;
    point->z *= factor;
    point->dx *= factor;
    point->dy *= factor;
    point->dz *= factor;
}

double ConvertAngle(const double& value, eKaAngleUnit from, eKaAngleUnit to)
{
    double radians = value;
    if (from == KaAngleDegree)
        radians = value / 180 * kPi;
    else if (from == KaAngleGon)
        radians = value / kGonPerRadian;

    if (to == KaAngleDegree)
        return radians / kPi * 180;
    if (to == KaAngleGon)
        return radians * kGonPerRadian;
    return radians;
}

eKaUnit GetKaUnit(const wchar_t* text)
{
    if (!text)
        return KaUnitUnknown;
    for (const auto& [part, unit] : kUnitTexts) {
        if (StringContainsNoCase(text, part))
            return unit;
    }
    return KaUnitUnknown;
}
