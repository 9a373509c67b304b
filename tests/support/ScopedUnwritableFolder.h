#pragma once
// While the object lives, nobody may make files in a folder: its write permission is taken away, and where
// the process would still write (root), the folder is made immutable, where the file system and the process's
// rights allow that. IsUnwritable tells whether either worked; the folder is as before afterwards.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>

class ScopedUnwritableFolder {
public:
    explicit ScopedUnwritableFolder(std::string folder) : m_folder(std::move(folder))
    {
        struct stat status {};
        if (::stat(m_folder.c_str(), &status) != 0)
            return;
        m_mode = status.st_mode & 07777;
        m_chmodded = ::chmod(m_folder.c_str(), 0555) == 0;
        if (!CanWrite())
            return;
        m_fd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (m_fd >= 0 && ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            m_flags = flags;
            flags |= FS_IMMUTABLE_FL;
            m_immutable = ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    ~ScopedUnwritableFolder()
    {
        if (m_immutable)
            ::ioctl(m_fd, FS_IOC_SETFLAGS, &m_flags);
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_chmodded)
            ::chmod(m_folder.c_str(), m_mode);
    }
    ScopedUnwritableFolder(const ScopedUnwritableFolder&) = delete;
    ScopedUnwritableFolder& operator=(const ScopedUnwritableFolder&) = delete;

    bool IsUnwritable() const { return (m_chmodded || m_immutable) && !CanWrite(); }

private:
    bool CanWrite() const
    {
        const std::string probe = m_folder + "/.probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }

    std::string m_folder;
    mode_t m_mode = 0;
    bool m_chmodded = false;
    int m_fd = -1;
    int m_flags = 0;
    bool m_immutable = false;
};
