#include "cadhost/LineSource.h"

#include "core/util/KaTextCodec.h"

namespace cadhost {

std::optional<std::wstring> LineListSource::NextLine()
{
    if (m_next >= m_lines.size())
        return std::nullopt;
    return m_lines[m_next++];
}

std::optional<std::wstring> StreamLineSource::NextLine()
{
    if (!m_stream)
        return std::nullopt;
    std::string line;
    int c;
    bool any = false;
    while ((c = std::fgetc(m_stream)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        line += static_cast<char>(c);
    }
    if (!any)
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return string2wstring(line);
}

int StreamLineSource::WaitFd() const
{
    return m_interactive && m_stream ? fileno(m_stream) : -1;
}

} // namespace cadhost
