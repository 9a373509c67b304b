#include "NamedFileLock.h"
#include "Hook.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace kaplat {
namespace {

Hook<NamedFileLock::OpenObserver>& OpenObserverHook()
{
    static Hook<NamedFileLock::OpenObserver> hook;
    return hook;
}

} // namespace

NamedFileLock::OpenObserver NamedFileLock::SetOpenObserver(OpenObserver observer)
{
    return OpenObserverHook().Set(std::move(observer));
}

NamedFileLock::NamedFileLock(const std::string& path, int flags, mode_t mode)
{
    m_fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, mode);
    if (m_fd < 0) {
        m_error = errno;
        m_state = State::CannotOpen;
        return;
    }
    if (const OpenObserver observer = OpenObserverHook().Get())
        observer(path);
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        m_error = errno;
        m_state = m_error == EWOULDBLOCK ? State::Busy : State::NoLocks;
        if (m_state == State::Busy)
            Reset();
        return;
    }
    if (!StillNamed(path, m_fd)) {
        Reset();
        m_state = State::Moved;
        return;
    }
    m_state = State::Held;
}

NamedFileLock::~NamedFileLock() { Reset(); }

NamedFileLock::NamedFileLock(NamedFileLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_state(std::exchange(other.m_state, State::None)),
      m_error(std::exchange(other.m_error, 0))
{
}

NamedFileLock& NamedFileLock::operator=(NamedFileLock&& other) noexcept
{
    if (this != &other) {
        Reset();
        m_fd = std::exchange(other.m_fd, -1);
        m_state = std::exchange(other.m_state, State::None);
        m_error = std::exchange(other.m_error, 0);
    }
    return *this;
}

int NamedFileLock::Release()
{
    if (m_state != State::Held)
        return -1;
    m_state = State::None;
    return std::exchange(m_fd, -1);
}

void NamedFileLock::Reset()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (m_state == State::Held || m_state == State::NoLocks)
        m_state = State::None;
}

bool NamedFileLock::StillNamed(const std::string& path, int fd)
{
    struct stat named {};
    struct stat open {};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev
           && named.st_ino == open.st_ino;
}

} // namespace kaplat
