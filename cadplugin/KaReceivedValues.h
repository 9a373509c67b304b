#pragma once
// What a value from the main program must be before the plug-in takes it, as a typed one must: finite numbers,
// coordinates within the drawing's reach, a reflector height a pole can have.

#include "cadhost/AcGePoint3d.h"
#include "core/geometry/KaPlane.h"

#include <string>

// Coordinates (metres) beyond this size are no survey's; sums and areas of them stay finite.
constexpr double kKaMaxCoordinate = 1e9;
// The reflector heights taken, metres: the system's bound of 10 m, below the point too (a reflector held
// upside down against a ceiling).
constexpr double kKaMaxReflHeight = 10.0;

// Finite, and no coordinate beyond kKaMaxCoordinate.
bool KaIsCoordinateInRange(const AcGePoint3d& point);
// Finite coefficients with a normal (A, B, C) of some length, and its foot of the origin in range.
bool KaIsPlaneUsable(const KaPlane& plane);
// Finite, and no more than kKaMaxReflHeight above or below the point.
bool KaIsReflHeightInRange(double metres);

// The coordinates as a message shows them: ten digits, "nan" and "inf" as such.
std::wstring KaCoordinatesText(const AcGePoint3d& point);
