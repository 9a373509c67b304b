#include "core/container/KaAsideFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace {

std::string TemporaryName(const std::string& target, unsigned int attempt)
{
    static std::atomic<unsigned int> counter{0};
    return target + ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-"
           + std::to_string(attempt) + ".tmp";
}

} // namespace

KaAsideFile::KaAsideFile(const std::string& target) : m_target(target)
{
    if (target.empty())
        return;
    for (unsigned int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_temporary = TemporaryName(target, attempt);
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
}

KaAsideFile::~KaAsideFile() { Discard(); }

bool KaAsideFile::Write(const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (!m_failed && m_fd >= 0 && size > 0) {
        const ssize_t written = ::write(m_fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            m_failed = true;
            break;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return IsOpen() && !m_failed;
}

bool KaAsideFile::Finish()
{
    if (m_finished)
        return true;
    if (!IsOpen() || m_failed || ::fsync(m_fd) != 0) {
        Discard();
        return false;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        std::remove(m_temporary.c_str());
        return false;
    }
    m_finished = true;
    return true;
}

bool KaAsideFile::Commit()
{
    if (!Finish())
        return false;
    m_finished = false;
    if (std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        std::remove(m_temporary.c_str());
        return false;
    }
    return true;
}

void KaAsideFile::Discard()
{
    if (m_finished) {
        m_finished = false;
        std::remove(m_temporary.c_str());
    }
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    std::remove(m_temporary.c_str());
}
