#include "app/project/CVemoDigestStream.h"

namespace {

constexpr std::uint64_t kFnvOffset = 0xCBF29CE484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001B3ull;

} // namespace

CVemoDigestStream::CVemoDigestStream(std::ostream& target)
    : std::ostream(nullptr), m_target(target), m_digest(kFnvOffset),
      m_buffer([this](const char* data, std::size_t size) { return Pass(data, size); })
{
    rdbuf(&m_buffer);
    if (!target.good())
        setstate(std::ios::badbit);
}

CVemoDigestStream::~CVemoDigestStream() = default;

// Passes the bytes on without flushing the target, which writes in large pieces of its own.
bool CVemoDigestStream::Pass(const char* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        m_digest = (m_digest ^ static_cast<unsigned char>(data[i])) * kFnvPrime;
    m_target.write(data, static_cast<std::streamsize>(size));
    return m_target.good();
}

std::uint64_t CVemoDigestStream::Digest()
{
    flush();
    return m_digest;
}
