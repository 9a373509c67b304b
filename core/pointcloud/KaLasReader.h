#pragma once
// Reads the points of a LAS file (records straight from the mapped file) or of a LAZ file (records from the
// LAZ decoder process, chunk by chunk) into a cloud, both through the same record decoder. A file that holds
// fewer points than its header announces keeps those it holds and is reported "damaged: holds N of M points".
// The header's bounds decide nothing: points outside them are kept and counted.

#include "core/pointcloud/KaFileBuffMemoryMap.h"
#include "core/pointcloud/KaLasHeader.h"
#include "core/pointcloud/KaLazLayout.h"
#include "core/pointcloud/KaLazPointReader.h"
#include "core/pointcloud/KaLazVlr.h"

#include <memory>
#include <string>

class KaPointCloud;
class KaScanPoint3d;

class KaLasReader {
public:
    enum class OpenResult {
        Opened,
        // The file is missing, no LAS/LAZ file, damaged beyond reading or of a kind not supported.
        Unreadable,
        // A LAZ file, but Node.js or laz-perf is not installed.
        DecoderMissing,
    };

    explicit KaLasReader(const std::wstring& path) : m_file(path) {}

    // Reads the header and, for a LAZ file, its LASzip record and where its chunks lie, and starts the
    // decoder. Error() tells what failed.
    OpenResult Open();
    const KaLasHeader& Header() const { return m_header; }
    std::int64_t GetLastWriteTime() const { return m_file.GetLastWriteTime(); }

    // Appends the points to the cloud's array. False when the file held fewer points than its header
    // announces, or the decoder failed (Error()); the points read stay. Throws std::bad_alloc or
    // std::length_error when memory runs out.
    bool ReadPoints(KaPointCloud& cloud);
    const std::string& Error() const { return m_error; }
    // Points read that lie outside the header's bounds (by more than a step of the scale), 0 where the header
    // gives no valid bounds.
    std::uint64_t OutsideBounds() const { return m_outside; }

private:
    bool ReadLas(KaPointCloud& cloud);
    bool ReadLaz(KaPointCloud& cloud);
    OpenResult OpenLaz();
    // n bytes of the file from position at: from the view, or read into buffer; null when it does not hold them.
    const unsigned char* BytesAt(std::uint64_t at, std::size_t n, std::string& buffer);
    // The decoder's job without its tasks.
    KaLazDecoderProcess::Job DecoderJob();
    void CountOutside(const KaScanPoint3d* points, std::size_t n);
    // "damaged: holds N of M points", with what was found damaged.
    std::string Shortfall(std::uint64_t read, const std::string& damage) const;

    KaFileBuffMemoryMap m_file;
    KaLasHeader m_header;
    KaLazVlr m_vlr;
    KaLazLayout m_layout;
    std::unique_ptr<KaLazPointReader> m_laz;
    std::uint64_t m_outside = 0;
    std::string m_error;
};
