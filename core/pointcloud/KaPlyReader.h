#pragma once
// Reads an ASCII PLY text into a cloud, the way the old PLY import did: in the header "element" makes
// room for the number in its last token and "property" lines are counted; after "end_header" a line with
// at least as many tokens as properties, when there are at least 9, is a point with x, y, z from tokens 1
// to 3 (through single precision) and red, green, blue from tokens 7 to 9. An empty line ends the text.

#include "core/KasoExport.h"

#include <cstdint>

class KaPointCloud;
class KaTextLines;

class KASO_API KaPlyReader {
public:
    // Every reservation is bounded by what this many bytes can hold.
    explicit KaPlyReader(std::uint64_t byteCount) : m_byteCount(byteCount) {}

    // Appends the points to the cloud's array; throws std::bad_alloc or std::length_error when memory
    // runs out.
    void Read(KaTextLines& lines, KaPointCloud& cloud);

private:
    std::uint64_t m_byteCount;
};
