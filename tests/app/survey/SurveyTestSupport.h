#pragma once
// Shared pieces of the survey tests: observations made from a known set-up, the set-up of the worked
// free-stationing example and reading a written file back.

#include "vemotools/CVemoStandpunkt.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace survey_test {

constexpr double kPi = std::numbers::pi;
constexpr double kGon = kPi / 200;

// What an instrument without beam offset reads towards a target: the driver's Hz (direction minus the
// orientation), the zenith angle and the slope distance to the reflector r above the target.
struct Observation {
    double hz;
    double v;
    double d;
};

inline Observation Observe(double stationX, double stationY, double stationZ, double ih, double phi, double x,
                           double y, double z, double r)
{
    const double dx = x - stationX;
    const double dy = y - stationY;
    const double dh = z + r - stationZ - ih;
    const double hd = std::hypot(dx, dy);
    return {std::atan2(dy, dx) - phi, std::atan2(hd, dh), std::hypot(hd, dh)};
}

// Worked example of free stationing: the instrument stands at (100, 200, 50) with ih 1.6, oriented by
// 50 gon, and sights three control points with a reflector height of 1.3.
struct ControlPoint {
    unsigned int id;
    double x;
    double y;
    double z;
};
inline constexpr double kTrueX = 100;
inline constexpr double kTrueY = 200;
inline constexpr double kTrueZ = 50;
inline constexpr double kIh = 1.6;
inline constexpr double kReflector = 1.3;
inline constexpr double kTruePhi = kPi / 4;
inline const std::vector<ControlPoint> kControlPoints = {{1, 150, 210, 51.0}, {2, 95, 260, 49.5}, {3, 60, 170, 52.3}};

inline Observation ObserveControlPoint(const ControlPoint& p)
{
    return Observe(kTrueX, kTrueY, kTrueZ, kIh, kTruePhi, p.x, p.y, p.z, kReflector);
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text split at line feeds; a final line feed ends the last line.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

} // namespace survey_test
