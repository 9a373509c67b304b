#pragma once
// The host's command-line window: everything printed and echoed, kept as a transcript and copied to an
// output stream (UTF-8) when one is set.

#include "cadhost/CadhostExport.h"

#include <cstdio>
#include <string>

namespace cadhost {

class CADHOST_API CommandLine {
public:
    void Print(const std::wstring& text);
    const std::wstring& Transcript() const { return m_transcript; }
    void ClearTranscript() { m_transcript.clear(); }
    // Not owned; null keeps the text in the transcript only.
    void SetOutput(std::FILE* output) { m_output = output; }

private:
    std::wstring m_transcript;
    std::FILE* m_output = nullptr;
};

} // namespace cadhost
