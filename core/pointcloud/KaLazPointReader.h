#pragma once
// Decodes the chunks of a LAZ file that its layout planned, through the decoder process, into a point array,
// keeping what the bytes hold: a chunk of known count whose decoding does not end where its bytes end is left
// out; runs of such chunks are decoded again one after the other from the run's start, since a chunk table
// whose entries do not fit the chunks leaves them at other offsets. Where the count itself may be wrong (the
// file's last chunk, or every chunk where the LASzip record's chunk size fits none), the count at which the
// chunk ends where its bytes end is looked for. Layered chunks keep the points decoded before one of their
// layers' bytes ends. The header's count decides nothing. One thread uses it.

#include "core/pointcloud/KaLasHeader.h"
#include "core/pointcloud/KaLazDecoderProcess.h"
#include "core/pointcloud/KaLazLayout.h"
#include "core/pointcloud/KaScanPointArray.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class KaLasPointDecoder;

class KaLazPointReader {
public:
    // job: the decoder's job without its tasks (its header and LASzip record, record length, where the
    // counts lie).
    KaLazPointReader(const KaLasHeader& header, const KaLazLayout& layout, KaLazDecoderProcess::Job job)
        : m_header(header), m_layout(layout), m_job(std::move(job))
    {
    }

    // Starts the decoder on the file (native path) with the planned chunks. What went wrong is in Messages.
    KaLazDecoderProcess::StartResult Start(const std::string& lazPath);
    const std::string& Messages() const { return m_decoder.Messages(); }

    // Appends the points through the record decoder. False when the decoder failed (Error()); the points kept
    // until then stay. Throws std::bad_alloc or std::length_error when memory runs out.
    bool Read(KaScanPointArray& points, KaLasPointDecoder& decoder);
    // Every chunk found damaged while decoding, and the points they lost; empty when none.
    const std::string& Damage() const { return m_damage; }
    const std::string& Error() const { return m_error; }
    // Points were decoded and left out again.
    bool Removed() const { return m_removed; }

private:
    struct Outcome {
        bool ended = false;
        bool kept = false;
        // A layered chunk whose layers ended before its count.
        bool cut = false;
        // Points kept of the task.
        std::size_t points = 0;
    };

    KaLazDecoderProcess::Job JobOf(const std::vector<KaLazLayout::Chunk>& tasks) const;
    // Decodes the tasks the decoder was started on into points; false when the decoder failed.
    bool Pass(const std::vector<KaLazLayout::Chunk>& tasks, KaScanPointArray& points, KaLasPointDecoder& decoder,
              std::vector<Outcome>& outcomes);
    // Decodes the tasks standing for the planned chunks first[k] and puts the points of those kept in their
    // places, chunk first[k] then holding them. False when the decoder failed.
    bool Again(const std::vector<KaLazLayout::Chunk>& tasks, const std::vector<std::size_t>& first,
               KaScanPointArray& points, KaLasPointDecoder& decoder, std::size_t start, std::vector<Outcome>& outcomes);
    // The runs of consecutive checked chunks that were left out, decoded again as stretches.
    bool Retry(const std::vector<std::size_t>& failed, KaScanPointArray& points, KaLasPointDecoder& decoder,
               std::size_t start, std::vector<Outcome>& outcomes);
    // Chunks left out whose count may be wrong, decoded again looking for their count.
    bool Seek(KaScanPointArray& points, KaLasPointDecoder& decoder, std::size_t start, std::vector<Outcome>& outcomes,
              bool sizeDamaged);
    void Fail(std::size_t read);

    const KaLasHeader& m_header;
    const KaLazLayout& m_layout;
    KaLazDecoderProcess::Job m_job;
    std::string m_path;
    KaLazDecoderProcess m_decoder;
    std::string m_damage;
    std::string m_error;
    bool m_removed = false;
};
