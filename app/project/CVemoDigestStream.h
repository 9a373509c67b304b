#pragma once
// Output stream that passes what it is given on to another stream and keeps a digest of it (64-bit
// FNV-1a), so that a writer learns what it wrote without holding it.

#include "core/container/KaSinkStreamBuffer.h"

#include <cstddef>
#include <cstdint>
#include <ostream>

class CVemoDigestStream : public std::ostream {
public:
    // The target is not owned and must outlive the object.
    explicit CVemoDigestStream(std::ostream& target);
    CVemoDigestStream(const CVemoDigestStream&) = delete;
    CVemoDigestStream& operator=(const CVemoDigestStream&) = delete;
    ~CVemoDigestStream() override;

    // The digest of everything written so far (passes it on to the target).
    std::uint64_t Digest();

private:
    bool Pass(const char* data, std::size_t size);

    std::ostream& m_target;
    std::uint64_t m_digest;
    KaSinkStreamBuffer m_buffer;
};
