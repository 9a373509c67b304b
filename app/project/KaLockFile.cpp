#include "app/project/KaLockFile.h"

#include "core/logging/KaDebugOutput.h"
#include "platform/NamedFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

namespace lock_file {
namespace {

// A lock file of another user may be readable only; flock needs no write permission.
kaplat::NamedFileLock OpenAndLock(const std::string& path)
{
    kaplat::NamedFileLock lock(path, O_RDWR | O_CREAT, 0644);
    if (lock.GetState() == kaplat::NamedFileLock::State::CannotOpen && lock.Error() == EACCES)
        lock = kaplat::NamedFileLock(path, O_RDONLY);
    return lock;
}

int OpenLockFile(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    return fd;
}

} // namespace
} // namespace lock_file

KaLockFile::KaLockFile(const std::string& path) : m_path(path)
{
    m_status = Take();
}

KaLockFile::~KaLockFile()
{
    if (m_fd < 0)
        return;
    // Removed while still locked: a program that opened it meanwhile finds it gone once it gets the lock.
    if (m_status == Status::Taken)
        ::unlink(m_path.c_str());
    ::close(m_fd);
}

KaLockFile::Status KaLockFile::Take()
{
    // A holder that went removed its file: a lock got on a file that no longer has the name is tried again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        kaplat::NamedFileLock lock = lock_file::OpenAndLock(m_path);
        switch (lock.GetState()) {
        case kaplat::NamedFileLock::State::Held:
            m_fd = lock.Release();
            return Status::Taken;
        case kaplat::NamedFileLock::State::Busy:
            return Status::Held;
        case kaplat::NamedFileLock::State::Moved:
            continue;
        case kaplat::NamedFileLock::State::CannotOpen:
            dbgprintf("KaLockFile: cannot open %s, errno %d\n", m_path.c_str(), lock.Error());
            return Status::Failed;
        case kaplat::NamedFileLock::State::NoLocks:
        case kaplat::NamedFileLock::State::None:
            dbgprintf("KaLockFile: cannot lock %s, errno %d\n", m_path.c_str(), lock.Error());
            return Status::Failed;
        }
    }
    dbgprintf("KaLockFile: %s keeps changing\n", m_path.c_str());
    return Status::Failed;
}

bool KaLockFile::SetHolder(const std::string& line)
{
    if (m_status != Status::Taken)
        return false;
    const std::string text = line + "\n";
    return ::ftruncate(m_fd, 0) == 0 && ::pwrite(m_fd, text.data(), text.size(), 0) == ssize_t(text.size());
}

bool KaLockFile::IsHeld(const std::string& path)
{
    const int fd = lock_file::OpenLockFile(path);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

std::string KaLockFile::Holder(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}
