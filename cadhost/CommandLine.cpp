/*
 * Appends text to the transcript and passes it to the output stream if one is set.
 */
#include "cadhost/CommandLine.h"

#include "core/util/KaTextCodec.h"

namespace cadhost {

void CommandLine::Print(const std::wstring& text)
{
    m_transcript += text;
    if (m_output) {
        const std::string bytes = wstring2string(text);
        std::fwrite(bytes.data(), 1, bytes.size(), m_output);
        // Flushed each time, so a prompt without a line end shows at once.
        std::fflush(m_output);
    }
}

} // namespace cadhost
