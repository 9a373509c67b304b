#pragma once
// Decodes the chunks of a LAZ file that its layout planned, through the decoder process, into a point array,
// keeping the points its structure vouches for: a chunk whose decoding does not end where its bytes end, or
// whose bytes end before its points, is left out, and the chunks after it are decoded from their own offsets.
// Runs of such chunks are decoded again one after the other from the run's start, since a chunk table whose
// entries do not fit the chunks leaves them at other offsets; a run that then ends where its bytes end is
// kept. Never more points than the header announces. One thread uses it.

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
    // Chunks found damaged while decoding, empty when none.
    const std::string& Damage() const { return m_damage; }
    const std::string& Error() const { return m_error; }
    // Points were decoded and left out again.
    bool Removed() const { return m_removed; }

private:
    struct Outcome {
        bool ended = false;
        bool kept = false;
        // Where the task's points begin (or would have begun) in the array.
        std::size_t at = 0;
    };

    KaLazDecoderProcess::Job JobOf(const std::vector<KaLazLayout::Chunk>& tasks) const;
    // Decodes the tasks the decoder was started on into points, no more than limit of them; false when the
    // decoder failed.
    bool Pass(const std::vector<KaLazLayout::Chunk>& tasks, KaScanPointArray& points, KaLasPointDecoder& decoder,
              std::uint64_t limit, std::vector<Outcome>& outcomes);
    // Decodes the runs of consecutive checked chunks that were left out again, as stretches, and puts those that
    // now end where their bytes end in their place. Returns the chunks that stay left out.
    std::vector<std::size_t> Retry(const std::vector<std::size_t>& failed, KaScanPointArray& points,
                                   KaLasPointDecoder& decoder, std::size_t first, const std::vector<Outcome>& outcomes);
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
