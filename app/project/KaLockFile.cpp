#include "app/project/KaLockFile.h"

#include "core/logging/KaDebugOutput.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

namespace lock_file {
namespace {

// The name still leads to the open file: a holder that went removed it, and it may have been made anew.
bool StillNamed(const std::string& path, int fd)
{
    struct stat named {};
    struct stat open {};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

// A lock file of another user may be readable only; flock needs no write permission.
int OpenLockFile(const std::string& path, bool create)
{
    int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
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
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = lock_file::OpenLockFile(m_path, true);
        if (fd < 0) {
            dbgprintf("KaLockFile: cannot open %s, errno %d\n", m_path.c_str(), errno);
            return Status::Failed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return Status::Held;
            dbgprintf("KaLockFile: cannot lock %s, errno %d\n", m_path.c_str(), error);
            return Status::Failed;
        }
        if (lock_file::StillNamed(m_path, fd)) {
            m_fd = fd;
            return Status::Taken;
        }
        ::close(fd);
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
    const int fd = lock_file::OpenLockFile(path, false);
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
