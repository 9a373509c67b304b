#include "core/container/KaAsideStream.h"

KaAsideStream::KaAsideStream(const std::string& target)
    : std::ostream(nullptr), m_file(target),
      m_buffer([this](const char* data, std::size_t size) { return m_file.Write(data, size); })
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
