#include "app/project/CVemoDigestStream.h"

namespace {

constexpr std::size_t kDigestBufferSize = 1 << 16;
constexpr std::uint64_t kFnvOffset = 0xCBF29CE484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001B3ull;

} // namespace

CVemoDigestStream::Buffer::Buffer(std::ostream& target)
    : m_target(target), m_data(kDigestBufferSize), m_digest(kFnvOffset)
{
    setp(m_data.data(), m_data.data() + m_data.size());
}

bool CVemoDigestStream::Buffer::Pass()
{
    for (const char* c = pbase(); c != pptr(); ++c)
        m_digest = (m_digest ^ static_cast<unsigned char>(*c)) * kFnvPrime;
    m_target.write(pbase(), pptr() - pbase());
    setp(m_data.data(), m_data.data() + m_data.size());
    return m_target.good();
}

CVemoDigestStream::Buffer::int_type CVemoDigestStream::Buffer::overflow(int_type c)
{
    if (!Pass())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

// Passes the bytes on without flushing the target, which writes in large pieces of its own.
int CVemoDigestStream::Buffer::sync()
{
    return Pass() ? 0 : -1;
}

CVemoDigestStream::CVemoDigestStream(std::ostream& target) : std::ostream(nullptr), m_buffer(target)
{
    rdbuf(&m_buffer);
    if (!target.good())
        setstate(std::ios::badbit);
}

CVemoDigestStream::~CVemoDigestStream() = default;

std::uint64_t CVemoDigestStream::Digest()
{
    flush();
    return m_buffer.Digest();
}
