#include "core/container/KaAsideStream.h"

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

} // namespace

KaAsideStream::Buffer::Buffer(kaplat::AsideFile& file) : m_file(file), m_data(kBufferSize)
{
    setp(m_data.data(), m_data.data() + m_data.size());
}

bool KaAsideStream::Buffer::Drain()
{
    if (pptr() == pbase())
        return true;
    const bool written = m_file.Write(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(m_data.data(), m_data.data() + m_data.size());
    return written;
}

KaAsideStream::Buffer::int_type KaAsideStream::Buffer::overflow(int_type c)
{
    if (!Drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

int KaAsideStream::Buffer::sync() { return Drain() ? 0 : -1; }

KaAsideStream::KaAsideStream(const std::string& target) : std::ostream(nullptr), m_file(target), m_buffer(m_file)
{
    rdbuf(&m_buffer);
    if (!m_file.IsOpen())
        setstate(std::ios::badbit);
}

KaAsideStream::~KaAsideStream() = default;

bool KaAsideStream::Finish()
{
    flush();
    return good() && m_file.Finish();
}

bool KaAsideStream::Commit()
{
    return Finish() && m_file.Commit();
}
