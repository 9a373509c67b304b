#include "core/container/KaSinkStreamBuffer.h"

#include <utility>

KaSinkStreamBuffer::KaSinkStreamBuffer(Sink sink, std::size_t blockSize) : m_sink(std::move(sink)), m_data(blockSize)
{
    setp(m_data.data(), m_data.data() + m_data.size());
}

bool KaSinkStreamBuffer::Drain()
{
    if (pptr() == pbase())
        return true;
    const bool taken = m_sink(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(m_data.data(), m_data.data() + m_data.size());
    return taken;
}

KaSinkStreamBuffer::int_type KaSinkStreamBuffer::overflow(int_type c)
{
    if (!Drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

int KaSinkStreamBuffer::sync() { return Drain() ? 0 : -1; }
