#include "AsideFile.h"
#include "DebugOutput.h"
#include "Hook.h"
#include "NamedFileLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace kaplat {
namespace {

Hook<AsideFile::StepObserver>& Observer()
{
    static Hook<AsideFile::StepObserver> hook;
    return hook;
}

void Notify(AsideFile::Step step, const std::string& target)
{
    if (const AsideFile::StepObserver observer = Observer().Get())
        observer(step, target);
}

constexpr std::string_view kTemporaryMark = ".~";
constexpr std::string_view kTemporaryEnd = ".tmp";

// The file a link points to; the path itself when it is no link or points nowhere.
std::string Resolved(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void CloseQuietly(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Removes the temporary files of target whose writer is gone: the lock on their name is free.
void RemoveLeftovers(const std::string& target)
{
    const std::string folder = FolderOf(target);
    const std::string prefix = NameOf(target) + std::string(kTemporaryMark);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.size() <= prefix.size() + kTemporaryEnd.size() || !name.starts_with(prefix)
            || !name.ends_with(kTemporaryEnd))
            continue;
        const std::string path = folder + "/" + std::string(name);
        NamedFileLock lock(path, O_RDWR | O_NONBLOCK);
        if (lock.GetState() == NamedFileLock::State::CannotOpen && lock.Error() == EACCES)
            lock = NamedFileLock(path, O_RDONLY | O_NONBLOCK);
        if (lock.IsHeld() && ::unlink(path.c_str()) != 0)
            DebugOutput::Write("AsideFile: cannot remove " + path + ": " + std::strerror(errno) + "\n");
    }
    ::closedir(dir);
}

std::string TemporaryName(const std::string& target)
{
    static std::atomic<unsigned int> counter{0};
    return target + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" + std::to_string(counter++)
           + std::string(kTemporaryEnd);
}

// Syncs the folder's entries; file systems that cannot sync a folder keep their entries anyway.
int SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int result = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return result;
}

} // namespace

AsideFile::StepObserver AsideFile::SetStepObserver(StepObserver observer)
{
    return Observer().Set(std::move(observer));
}

AsideFile::AsideFile(const std::string& target, mode_t newFileMode) : m_target(Resolved(target))
{
    if (m_target.empty()) {
        Fail(Step::Create, "create without a file name", EINVAL);
        return;
    }
    Notify(Step::Create, m_target);
    RemoveLeftovers(m_target);
    struct stat existing {};
    const bool replaces = ::stat(m_target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    for (unsigned int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = TemporaryName(m_target);
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replaces ? 0600 : newFileMode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            const int error = errno;
            Fail(Step::Create, "create \"" + name + "\"", error);
            return;
        }
        // The lock tells a later save that this file is not left over; it is taken on a second open file,
        // so that closing the written one keeps it. A file system without locks, or a file that cannot be
        // opened twice, goes without.
        NamedFileLock lock(name, O_RDWR);
        // Busy: another save takes it for a leftover and removes it.
        const bool taken =
            lock.GetState() == NamedFileLock::State::Busy || lock.GetState() == NamedFileLock::State::Moved;
        if (!lock.IsHeld())
            lock.Reset();
        if (taken || !NamedFileLock::StillNamed(name, fd)) {
            CloseQuietly(fd);
            continue;
        }
        if (replaces && ::fchmod(fd, existing.st_mode & 07777) != 0) {
            const int error = errno;
            ::unlink(name.c_str());
            CloseQuietly(fd);
            Fail(Step::Create, "take over the permissions", error);
            return;
        }
        m_fd = fd;
        m_lock = std::move(lock);
        m_temporary = name;
        return;
    }
    Fail(Step::Create, "create a new file", EEXIST);
}

AsideFile::~AsideFile() { Discard(); }

bool AsideFile::Fail(Step step, const std::string& what, int error)
{
    m_failed = true;
    if (m_error.empty()) {
        m_error = what + ": " + std::strerror(error);
        m_failedStep = step;
        m_errorNumber = error;
    }
    return false;
}

bool AsideFile::Write(const void* data, std::size_t size)
{
    if (!IsOpen() || m_failed)
        return false;
    Notify(Step::Write, m_target);
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(m_fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return Fail(Step::Write, "write", written < 0 ? errno : ENOSPC);
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool AsideFile::Finish()
{
    if (m_finished)
        return true;
    if (!IsOpen() || m_failed) {
        Discard();
        return false;
    }
    Notify(Step::Sync, m_target);
    if (::fsync(m_fd) != 0) {
        Fail(Step::Sync, "sync the data", errno);
        Discard();
        return false;
    }
    Notify(Step::Close, m_target);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        Fail(Step::Close, "close", errno);
        m_finished = true; // closed: Discard only removes the name
        Discard();
        return false;
    }
    m_finished = true;
    return true;
}

bool AsideFile::Commit()
{
    if (!Finish())
        return false;
    Notify(Step::Rename, m_target);
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        const int error = errno;
        Fail(Step::Rename, "rename to \"" + m_target + "\"", error);
        Discard();
        return false;
    }
    m_finished = false;
    m_replaced = true;
    m_lock.Reset();
    Notify(Step::SyncFolder, m_target);
    if (const int error = SyncFolder(FolderOf(m_target)); error != 0)
        return Fail(Step::SyncFolder, "sync the folder", error);
    return true;
}

void AsideFile::Discard()
{
    if (m_finished || m_fd >= 0)
        ::unlink(m_temporary.c_str());
    m_finished = false;
    CloseQuietly(m_fd);
    m_lock.Reset();
}

} // namespace kaplat
