#pragma once
// Reads the lines of an XYZ file into a cloud: every line, an empty one included, is a point; split at
// blanks and tabs, up to six tokens give x, y, z and red, green, blue (low 8 bits); missing values are 0.

#include "core/KasoExport.h"

#include <cstdint>

class KaPointCloud;
class KaTextLines;

class KASO_API KaXyzReader {
public:
    // Room is made for the points that lines as long as the first would give in a file of this size.
    explicit KaXyzReader(std::uint64_t fileSize) : m_fileSize(fileSize) {}

    // Appends the points to the cloud's array; throws std::bad_alloc or std::length_error when memory
    // runs out.
    void Read(KaTextLines& lines, KaPointCloud& cloud);

private:
    std::uint64_t m_fileSize;
};
