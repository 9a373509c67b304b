#pragma once
// Turns LAS point records into scan points: x = X · scale + offset per axis with the header's values;
// red, green, blue and the intensity byte are the high bytes of their 16-bit values (0 for formats
// without colour). Extra bytes after the format's fields are skipped.

#include "core/pointcloud/KaLasHeader.h"
#include "core/pointcloud/KaScanPointArray.h"

#include <cstddef>
#include <vector>

class KaLasPointDecoder {
public:
    explicit KaLasPointDecoder(const KaLasHeader& header);

    // Appends the n records that start at records, one record length apart.
    void Append(const unsigned char* records, std::size_t n, KaScanPointArray& points) const;

private:
    double m_scale[3];
    double m_offset[3];
    std::size_t m_stride;
    std::size_t m_colourAt;
};
