#pragma once
// Length and angle units: their factors, conversions of values and points, and recognising a unit in a text.

#include "core/KasoExport.h"

#include <cstdint>
#include <numbers>

class KaPoint;

// Gon in one radian (a turn is 400 gon): radian * kGonPerRadian gives gon, gon / kGonPerRadian radian.
inline constexpr double kGonPerRadian = 200 / std::numbers::pi;

// A length or angle unit; codes without an enumerator count like metres.
enum eKaUnit : std::int32_t {
    KaUnitUnknown = 0,
    KaUnitMillimeter = 1,
    KaUnitCentimeter = 2,
    KaUnitMeter = 3,
    KaUnitMicrometer = 4,
    KaUnitFoot = 5,
    KaUnitInch = 6,
    KaUnitPixel = 7,
    KaUnitDegree = 10,
    KaUnitGon = 11,
};

// The unit of ConvertAngle; every value but degree and gon means radian.
enum eKaAngleUnit : std::int32_t {
    KaAngleRadian = 1,
    KaAngleDegree = 2,
    KaAngleGon = 3,
};

// The size of one unit in metres (lengths) or radians (angles); 1 for unknown, pixel and other codes.
KASO_API double GetUnitFactor(eKaUnit unit);
// GetUnitFactor(from) / GetUnitFactor(to).
KASO_API double GetUnitFactor(eKaUnit from, eKaUnit to);

// Converts the value in place.
KASO_API void ConvertUnit(double* value, eKaUnit from, eKaUnit to);
// Converts x, y, z and dx, dy, dz of the point.
KASO_API void ConvertUnit(KaPoint* point, eKaUnit from, eKaUnit to);
// Multiplies x, y, z and dx, dy, dz of the point by factor; nothing else changes.
KASO_API void MultiplyKaPoint(KaPoint* point, double factor);

KASO_API double ConvertAngle(const double& value, eKaAngleUnit from, eKaAngleUnit to);

// The unit a text such as a column heading names, by the first of "µm", "mm", "cm", "m", "ft", "in" and
// "pixel" that it contains, letters compared without case; unknown when it holds none of them or is null.
KASO_API eKaUnit GetKaUnit(const wchar_t* text);
