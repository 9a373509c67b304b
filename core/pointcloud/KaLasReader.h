#pragma once
// Reads the points of a LAS file (records straight from the mapped file) or of a LAZ file (records from
// the LAZ decoder process) into a cloud, both through the same record decoder.

#include "core/pointcloud/KaFileBuffMemoryMap.h"
#include "core/pointcloud/KaLasHeader.h"
#include "core/pointcloud/KaLazDecoderProcess.h"

#include <string>

class KaPointCloud;

class KaLasReader {
public:
    enum class OpenResult {
        Opened,
        // The file is missing or no LAS/LAZ file.
        Unreadable,
        // A LAZ file, but Node.js or laz-perf is not installed.
        DecoderMissing,
    };

    explicit KaLasReader(const std::wstring& path) : m_file(path) {}

    // Reads the header and, for a LAZ file, starts the decoder. Error() tells what failed.
    OpenResult Open();
    const KaLasHeader& Header() const { return m_header; }
    std::int64_t GetLastWriteTime() const { return m_file.GetLastWriteTime(); }

    // Appends the points to the cloud's array. False when the file held fewer points than its header
    // announces, or the decoder failed (Error()); the points read stay. Throws std::bad_alloc or
    // std::length_error when memory runs out.
    bool ReadPoints(KaPointCloud& cloud);
    const std::string& Error() const { return m_error; }

private:
    bool ReadLas(KaPointCloud& cloud);
    bool ReadLaz(KaPointCloud& cloud);
    // Bytes of the file from the cursor on: from the view, or read into buffer.
    const unsigned char* Bytes(std::size_t n, std::string& buffer);

    KaFileBuffMemoryMap m_file;
    KaLasHeader m_header;
    KaLazDecoderProcess m_decoder;
    std::string m_error;
};
