#pragma once
// The LASzip record among the variable length records of a LAZ file (user "laszip encoded", record 22204):
// how the points are compressed. Only what laz-perf decodes is accepted: chunked compression of point formats
// 0 to 3 (items of version 2) and layered chunked compression of formats 6 to 8 (items of version 3).

#include "core/pointcloud/KaLasHeader.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct KaLazVlr {
    // Chunk size of files whose chunks vary in size; the chunk table then holds every chunk's points.
    static constexpr std::uint32_t kVariableChunks = 0xFFFFFFFFu;

    // Reads the record from the file's bytes before its point data (file[0, header.pointOffset)). Returns
    // what makes the points undecodable: "damaged: ..." or "not supported: ...", empty when nothing.
    std::string Read(const unsigned char* file, std::size_t size, const KaLasHeader& header);

    // Layered compression: each chunk starts with its raw first point, its number of points and the byte count
    // of every layer.
    bool layered = false;
    // Points of a chunk, or kVariableChunks.
    std::uint32_t chunkSize = 0;
    // Where the chunk size lies in the file.
    std::size_t chunkSizeAt = 0;
    // Where the record (with its 54-byte header) lies and its whole length.
    std::size_t recordAt = 0;
    std::size_t recordSize = 0;
    // Where the variable length records end.
    std::size_t recordsEnd = 0;
    // Layers listed in a layered chunk.
    std::size_t layers = 0;
};
