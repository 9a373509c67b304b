/*
 * Serves a file's bytes through one cursor, either from a memory map or by positioned reads on an
 * open descriptor. The constructor settles size, state and source; afterwards a set m_view selects
 * the map, otherwise m_fd is read. The cursor never passes m_size, so Remaining cannot wrap below
 * zero. Close drops both sources and sets the size to 0, after which reads find nothing left.
 */
#include "core/pointcloud/KaFileBuffMemoryMap.h"

#include "core/logging/KaApplicationLogger.h"
#include "core/util/KaFileAccess.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace file_buff_memory_map {
namespace {

// What the file type names, for a path that is no regular file.
const char* Kind(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "no regular file";
}

} // namespace
} // namespace file_buff_memory_map

KaFileBuffMemoryMap::KaFileBuffMemoryMap(const std::wstring& path, bool map) : m_path(path)
{
    const std::string native = KaResolvePathNoCase(path);
    struct stat st = {};
    // Looked at before opening, since opening a pipe waits for its writer and a device may answer to it;
    // opened without waiting, and looked at again, in case the path changed in between.
    const auto notAFile = [this, &st]() {
        m_notAFile = file_buff_memory_map::Kind(st.st_mode);
        m_openError = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        Close();
        m_state = OpenFailed;
    };
    if (::stat(native.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        notAFile();
        return;
    }
    m_fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) {
        // Saved before Close, because closing the descriptor may overwrite errno.
        m_openError = errno;
        Close();
        m_state = OpenFailed;
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        notAFile();
        return;
    }
    m_size = static_cast<std::uint64_t>(st.st_size);
    m_lastWrite = static_cast<std::int64_t>(st.st_mtime);
    if (m_size == 0) {
        m_state = Empty;
        return;
    }
    m_state = Ready;
    if (!map)
        return;
    // Reads from the view are checked against m_size only, so a map of another length is refused;
    // a shorter one would be read past its end.
    if (m_map.OpenMemoryMap(path, true) && m_map.MemoryMapFileSize() == m_size) {
        m_view = static_cast<const unsigned char*>(m_map.GetMemoryPtr());
        ::posix_madvise(m_map.GetMemoryPtr(), static_cast<std::size_t>(m_size), POSIX_MADV_SEQUENTIAL);
        ::close(m_fd);
        // Close tests this number. If it stayed set, the descriptor would be closed a second time,
        // perhaps after the system had given the number to another file.
        m_fd = -1;
    } else {
        // m_fd stays open and the state stays Ready, so the read functions carry on through the
        // descriptor.
        m_map.CloseMemoryMap();
        KaApplicationLogger::Log(1, L"KaFileBuff: Memory Map Error");
    }
}

std::string KaFileBuffMemoryMap::GetOpenProblem() const
{
    if (m_notAFile)
        return std::string(m_notAFile) + ", not a file";
    return std::strerror(m_openError);
}

KaFileBuffMemoryMap::~KaFileBuffMemoryMap()
{
    Close();
}

bool KaFileBuffMemoryMap::Read(void* target, std::size_t n)
{
    // Comparing with the remaining bytes avoids the sum of position and n, which could overflow
    // for a huge n.
    if (n > Remaining()) {
        m_position = m_size;
        return false;
    }
    if (m_view) {
        std::memcpy(target, m_view + m_position, n);
        m_position += n;
        return true;
    }
    if (m_fd < 0)
        return false;
    // Read aside first, so that a failed read leaves the target as it was.
    std::size_t done = 0;
    std::string bytes(n, '\0');
    while (done < n) {
        // pread may deliver less than asked. With n = 100 and 60 bytes from the first call, the
        // next one asks for 40 at m_position + 60. The cursor itself moves only after the whole
        // block has arrived.
        const ssize_t got = ::pread(m_fd, bytes.data() + done, n - done, static_cast<off_t>(m_position + done));
        if (got < 0 && errno == EINTR)
            continue;
        // A 0 means that the file has become shorter than the size noted at opening.
        if (got <= 0) {
            m_position = m_size;
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    std::memcpy(target, bytes.data(), n);
    m_position += n;
    return true;
}

std::size_t KaFileBuffMemoryMap::ReadSome(void* target, std::size_t n)
{
    // The minimum is taken in 64 bits before the cast, so a large remainder is not cut down on a
    // platform with a smaller size_t.
    n = static_cast<std::size_t>(std::min<std::uint64_t>(n, Remaining()));
    if (n == 0)
        return 0;
    if (m_view) {
        std::memcpy(target, m_view + m_position, n);
        m_position += n;
        return n;
    }
    ssize_t got;
    do {
        got = m_fd >= 0 ? ::pread(m_fd, target, n, static_cast<off_t>(m_position)) : -1;
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        m_position = m_size;
        return 0;
    }
    m_position += static_cast<std::uint64_t>(got);
    return static_cast<std::size_t>(got);
}

bool KaFileBuffMemoryMap::Skip(std::uint64_t n)
{
    if (n > Remaining()) {
        m_position = m_size;
        return false;
    }
    m_position += n;
    return true;
}

bool KaFileBuffMemoryMap::Seek(std::uint64_t position)
{
    // In a file of 100 bytes, position 100 is accepted as the end, while 120 puts the cursor at
    // 100 and gives false.
    m_position = std::min(position, m_size);
    return position <= m_size;
}

void KaFileBuffMemoryMap::Close()
{
    m_map.CloseMemoryMap();
    m_view = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
    m_position = 0;
}
