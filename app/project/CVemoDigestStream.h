#pragma once
// Output stream that passes what it is given on to another stream and keeps a digest of it (64-bit
// FNV-1a), so that a writer learns what it wrote without holding it.

#include <cstdint>
#include <ostream>
#include <streambuf>
#include <vector>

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
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(std::ostream& target);
        std::uint64_t Digest() const { return m_digest; }

    protected:
        int_type overflow(int_type c) override;
        int sync() override;

    private:
        bool Pass();

        std::ostream& m_target;
        std::vector<char> m_data;
        std::uint64_t m_digest;
    };

    Buffer m_buffer;
};
