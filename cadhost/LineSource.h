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
    // The next line without its line end; nothing when the source has ended or (see Ended) when no whole line
    // has come yet.
    virtual std::optional<std::wstring> NextLine() = 0;
    // Whether the source has ended; asked after NextLine gave nothing.
    virtual bool Ended() const { return true; }
    // A descriptor to wait on before NextLine when the source may block (a terminal or a pipe), else -1.
    virtual int WaitFd() const { return -1; }
    // Whether a person types the lines, who sees them already (the host then does not echo them).
    virtual bool Interactive() const { return false; }
    // Why the source ended before its end (a line too long), for the user; empty when it ran to its end.
    virtual std::wstring Failure() const { return {}; }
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
// whole line is buffered; such a descriptor is read through a non-blocking description of its own, so that a
// read after the wait never blocks (a terminal discards its input at Ctrl-C or Ctrl-\ and a line may come in
// parts), and the host's watches and signals are served until the line is whole.
// A line longer than kMaxLineBytes ends the source there (Failure says so): it holds no answer, and the lines
// after it would answer other questions.
class CADHOST_API StreamLineSource : public LineSource {
public:
    static constexpr std::size_t kMaxLineBytes = 65536;

    // The source does not close the stream; interactive: a person types the lines.
    StreamLineSource(std::FILE* stream, bool interactive);
    ~StreamLineSource() override;
    StreamLineSource(const StreamLineSource&) = delete;
    StreamLineSource& operator=(const StreamLineSource&) = delete;
    std::optional<std::wstring> NextLine() override;
    bool Ended() const override { return m_ended; }
    int WaitFd() const override;
    bool Interactive() const override { return m_interactive; }
    std::wstring Failure() const override { return m_failure; }

private:
    bool FirstLineTooLong() const;

    int m_fd;
    int m_readFd;    // m_fd, or a non-blocking description of what m_fd reads, owned
    bool m_interactive;
    bool m_mayBlock; // reading may wait for the lines to come
    bool m_ended = false;
    std::string m_buffer;
    std::size_t m_lines = 0; // given so far
    std::wstring m_failure;
};

} // namespace cadhost
