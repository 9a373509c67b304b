#pragma once
// Where the host reads answers when nothing is queued: lines of a script or of the terminal.

#include "cadhost/CadhostExport.h"

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace cadhost {

class CADHOST_API LineSource {
public:
    virtual ~LineSource() = default;
    // The next line without its line end, or nothing when the source has ended.
    virtual std::optional<std::wstring> NextLine() = 0;
    // A descriptor to wait on before NextLine when the source may block (a terminal), else -1.
    virtual int WaitFd() const { return -1; }
};

// Lines given in memory (tests).
class CADHOST_API LineListSource : public LineSource {
public:
    explicit LineListSource(std::vector<std::wstring> lines) : m_lines(std::move(lines)) {}
    std::optional<std::wstring> NextLine() override;

private:
    std::vector<std::wstring> m_lines;
    std::size_t m_next = 0;
};

// UTF-8 lines of a file or of standard input (LF or CRLF).
class CADHOST_API StreamLineSource : public LineSource {
public:
    // The source does not close the stream; interactive makes the host wait on the stream's descriptor.
    StreamLineSource(std::FILE* stream, bool interactive) : m_stream(stream), m_interactive(interactive) {}
    std::optional<std::wstring> NextLine() override;
    int WaitFd() const override;

private:
    std::FILE* m_stream;
    bool m_interactive;
};

} // namespace cadhost
