#pragma once
// How the 3D coordinate views show points and planes; the program keeps one set that all its views share.
// Colours are 0xRRGGBB, sizes pixels.

#include <cstdint>

struct GlCoordPainterSettings {
    std::uint32_t backgroundColor = 0xFFFFFF;
    std::uint32_t pointColor = 0x0000C0;
    std::uint32_t selectedColor = 0xD00000; // point flag 1
    std::uint32_t markedColor = 0x009000;   // point flag 2
    std::uint32_t activeColor = 0xE07000;   // point flag 4
    std::uint32_t planeColor = 0x909090;
    std::uint32_t axisColor = 0x404040;
    int pointRadius = 3;
    int pickRadius = 6;   // a click this close to a point picks it
    int labelSize = 8;    // points
    bool showIds = true;
    bool showNames = false;
    bool showAxes = true;
};
