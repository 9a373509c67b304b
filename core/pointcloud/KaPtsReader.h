#pragma once
// Reads the lines of a PTS file into a cloud. Lines split at blanks, tabs, CR, LF and ";". One token: a
// point count, for which room is made; two: ignored; three or more: a point x y z, with "x y z i",
// "x y z r g b" or "x y z i r g b"; other counts give the position only. When the first line is a point,
// room is made for (file size / its length) + 10 points.

#include "core/KasoExport.h"

#include <cstdint>
#include <string_view>

class KaPointCloud;
class KaTextLines;

class KASO_API KaPtsReader {
public:
    // Every reservation is bounded by what a file of this size can hold.
    explicit KaPtsReader(std::uint64_t fileSize) : m_fileSize(fileSize) {}

    // Appends the points to the cloud's array; throws std::bad_alloc or std::length_error when memory
    // runs out.
    void Read(KaTextLines& lines, KaPointCloud& cloud);
    // A point with red, green and blue was read.
    bool HadColour() const { return m_colour; }

    // The intensity byte of an intensity token, clamped to 0 ... 255: with a "." the token is a fraction
    // (value × 256), else an integer from -2000 to 2000 ((value + 2000) × 256 / 4000).
    static int IntensityByte(std::string_view token);

private:
    std::uint64_t m_fileSize;
    bool m_colour = false;
};
