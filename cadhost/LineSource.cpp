#include "cadhost/LineSource.h"

#include "core/util/KaTextCodec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace cadhost {

std::optional<std::wstring> LineListSource::NextLine()
{
    if (m_next >= m_lines.size())
        return std::nullopt;
    return m_lines[m_next++];
}

namespace {

bool IsRegularFile(int fd)
{
    struct stat info {};
    return fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// A non-blocking description of the terminal or pipe that fd reads, its own so that the flag does not reach
// the program that shares fd; fd itself where none can be opened (a socket), which is then read blocking.
int NonBlockingReader(int fd)
{
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const int own = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    return own >= 0 ? own : fd;
}

} // namespace

StreamLineSource::StreamLineSource(std::FILE* stream, bool interactive)
    : m_fd(stream ? fileno(stream) : -1), m_readFd(m_fd), m_interactive(interactive),
      m_mayBlock(m_fd >= 0 && !IsRegularFile(m_fd))
{
    if (m_mayBlock)
        m_readFd = NonBlockingReader(m_fd);
}

StreamLineSource::~StreamLineSource()
{
    if (m_readFd != m_fd)
        ::close(m_readFd);
}

bool StreamLineSource::FirstLineTooLong() const
{
    const std::size_t end = m_buffer.find('\n');
    if (end == std::string::npos && !m_ended)
        return m_buffer.size() > kMaxLineBytes + 1; // a carriage return may still come before the line end
    std::size_t length = end == std::string::npos ? m_buffer.size() : end;
    if (length > 0 && m_buffer[length - 1] == '\r')
        --length;
    return length > kMaxLineBytes;
}

std::optional<std::wstring> StreamLineSource::NextLine()
{
    std::size_t end;
    while ((end = m_buffer.find('\n')) == std::string::npos && !m_ended) {
        char chunk[4096];
        const ssize_t n = m_readFd < 0 ? 0 : ::read(m_readFd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return std::nullopt; // no whole line yet: WaitFd tells when more has come
        if (n <= 0)
            m_ended = true;
        else
            m_buffer.append(chunk, static_cast<std::size_t>(n));
        if (FirstLineTooLong()) {
            m_failure = L"line " + std::to_wstring(m_lines + 1) + L" of the input is longer than "
                        + std::to_wstring(kMaxLineBytes) + L" bytes; the input ends there";
            m_buffer.clear();
            m_buffer.shrink_to_fit();
            m_ended = true;
            return std::nullopt;
        }
    }
    if (end == std::string::npos && m_buffer.empty())
        return std::nullopt;
    std::string line = m_buffer.substr(0, end);
    m_buffer.erase(0, end == std::string::npos ? std::string::npos : end + 1);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    ++m_lines;
    return string2wstring(line);
}

int StreamLineSource::WaitFd() const
{
    return m_mayBlock && !m_ended && m_buffer.find('\n') == std::string::npos ? m_fd : -1;
}

} // namespace cadhost
