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
    // The next line without its line end; nothing when the source has ended or no whole line has come yet.
    virtual std::optional<std::wstring> NextLine() = 0;
    // After NextLine gave nothing: whether the source has ended, rather than waits for more (WaitFd).
    virtual bool Ended() const { return true; }
    // A descriptor to wait on before NextLine when the source may block (a terminal or a pipe), else -1.
    virtual int WaitFd() const { return -1; }
    // Whether a person types the lines, who sees them already (the host then does not echo them).
    virtual bool Interactive() const { return false; }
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

// UTF-8 lines of a file or of standard input (LF or CRLF), read from the descriptor itself so that lines
// that arrived together are never held back in a buffer the host's wait cannot see. The host waits on a
// descriptor that is no regular file (a terminal, a pipe), watching its other descriptors meanwhile, while no
// whole line is buffered. Such a descriptor is read without blocking, through a descriptor of the source's
// own: a terminal throws its typed-ahead lines away at Ctrl-C or Ctrl-\, also after the wait saw them, and
// the host must go back to its wait, where it sees the signal, rather than block in the read.
class CADHOST_API StreamLineSource : public LineSource {
public:
    // The source does not close the stream; interactive: a person types the lines.
    StreamLineSource(std::FILE* stream, bool interactive);
    ~StreamLineSource() override;
    StreamLineSource(const StreamLineSource&) = delete;
    StreamLineSource& operator=(const StreamLineSource&) = delete;

    std::optional<std::wstring> NextLine() override;
    bool Ended() const override { return m_ended && m_buffer.empty(); }
    int WaitFd() const override;
    bool Interactive() const override { return m_interactive; }

private:
    int m_fd;
    bool m_interactive;
    bool m_mayBlock; // reading may wait for the lines to come
    int m_nonBlocking = -1; // the same file opened anew without blocking; -1 where it cannot be, m_fd is read
    bool m_ended = false;
    std::string m_buffer;
};

} // namespace cadhost
