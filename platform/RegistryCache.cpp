#include "RegistryCache.h"
#include "RegistryText.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace registry_cache {
namespace {

using std::chrono::nanoseconds;

// Time stamps of a file system that keeps fractions of a second come from a clock that ticks at least every
// 10 ms; those of one that keeps whole seconds (FAT, small ext4 inodes) are up to 2 s behind.
constexpr nanoseconds kFineTicks = std::chrono::milliseconds(20);
constexpr nanoseconds kCoarseTicks = std::chrono::seconds(2);

nanoseconds Since1970(const timespec& time)
{
    return std::chrono::seconds(time.tv_sec) + nanoseconds(time.tv_nsec);
}

timespec RealTime()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

enum class ReadResult { Read, Missing, Failed };

// The contents are hashed in pieces of this size, so that a file can be compared without holding it.
constexpr std::size_t kPiece = 64 * 1024;

// Hashes the contents piece by piece.
class ContentsHash {
public:
    void Add(std::string_view piece)
    {
        const std::size_t h = std::hash<std::string_view>{}(piece);
        m_value ^= h + 0x9E3779B97F4A7C15u + (m_value << 6) + (m_value >> 2);
    }
    std::size_t Value() const { return m_value; }

    static std::size_t Of(std::string_view text)
    {
        ContentsHash hash;
        for (std::size_t at = 0; at < text.size(); at += kPiece)
            hash.Add(text.substr(at, kPiece));
        return hash.Value();
    }

private:
    std::size_t m_value = 0;
};

// Fills the buffer from fd unless the file ends first; the bytes read, or -1 with errno set.
ssize_t ReadPiece(int fd, char* buffer, std::size_t size)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// The hash of the whole file, its contents too unless text is null, and the state of the file it was read from.
ReadResult ReadWhole(const std::string& path, std::string* text, std::size_t& hash, struct stat& info,
                     std::string& problem)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return ReadResult::Missing;
        problem = std::strerror(errno);
        return ReadResult::Failed;
    }
    if (text && ::fstat(fd, &info) == 0 && info.st_size > 0)
        text->reserve(static_cast<std::size_t>(info.st_size));
    ContentsHash contents;
    std::string piece(kPiece, '\0');
    for (;;) {
        const ssize_t n = ReadPiece(fd, piece.data(), piece.size());
        if (n < 0) {
            problem = std::strerror(errno);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0)
            break;
        const std::string_view read(piece.data(), static_cast<std::size_t>(n));
        contents.Add(read);
        if (text)
            text->append(read);
        if (static_cast<std::size_t>(n) < piece.size())
            break;
    }
    hash = contents.Value();
    // Taken after reading: a file changed in place meanwhile shows its last change.
    const bool stated = ::fstat(fd, &info) == 0;
    if (!stated)
        problem = std::strerror(errno);
    ::close(fd);
    return stated ? ReadResult::Read : ReadResult::Failed;
}

} // namespace
} // namespace registry_cache

namespace kaplat::detail {

std::atomic<long long> RegistryCache::s_timeGrain{0};

RegistryCache::Stamp RegistryCache::StampOf(const struct stat& info)
{
    Stamp stamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
    if (const long long grain = s_timeGrain; grain > 0) {
        for (timespec* time : {&stamp.modified, &stamp.changed}) {
            const long long ns = registry_cache::Since1970(*time).count() / grain * grain;
            *time = timespec{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        }
    }
    return stamp;
}

bool RegistryCache::Same(const Stamp& a, const Stamp& b)
{
    return a.device == b.device && a.inode == b.inode && a.size == b.size
           && registry_cache::Since1970(a.modified) == registry_cache::Since1970(b.modified)
           && registry_cache::Since1970(a.changed) == registry_cache::Since1970(b.changed);
}

bool RegistryCache::Settled(const Stamp& stamp, const timespec& startedAt)
{
    const bool fine = stamp.modified.tv_nsec != 0 || stamp.changed.tv_nsec != 0;
    const auto last = std::max(registry_cache::Since1970(stamp.modified), registry_cache::Since1970(stamp.changed));
    return last + (fine ? registry_cache::kFineTicks : registry_cache::kCoarseTicks)
           < registry_cache::Since1970(startedAt);
}

RegistryCache::State RegistryCache::Refresh(const std::string& path, std::string& problem, bool* reread)
{
    if (reread)
        *reread = false;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return NoFile(path);
        problem = std::strerror(errno);
        Forget();
        return State::Unreadable;
    }
    const bool unchanged = m_known && m_path == path && m_state != State::Missing && Same(StampOf(info), m_stamp);
    if (unchanged && m_settled)
        return m_state;

    // Unchanged but too recent to tell by its times: the contents tell, without being kept.
    const bool unsettled = unchanged;
    const timespec startedAt = registry_cache::RealTime();
    std::string text;
    std::size_t hash = 0;
    switch (registry_cache::ReadWhole(path, unsettled ? nullptr : &text, hash, info, problem)) {
    case registry_cache::ReadResult::Read:
        break;
    case registry_cache::ReadResult::Missing:
        return NoFile(path);
    case registry_cache::ReadResult::Failed:
        Forget();
        return State::Unreadable;
    }
    if (unsettled) {
        if (Same(StampOf(info), m_stamp) && hash == m_hash) {
            m_settled = Settled(m_stamp, startedAt);
            return m_state;
        }
        Forget();
        return Refresh(path, problem, reread);
    }
    if (reread)
        *reread = true;
    return Take(path, text, hash, StampOf(info), startedAt, problem);
}

RegistryCache::State RegistryCache::Take(const std::string& path, std::string_view text, std::size_t hash,
                                         const Stamp& stamp, const timespec& startedAt, std::string& problem)
{
    m_root = RegistryKey();
    const bool parsed = ReadRegistryText(text, m_root, problem);
    if (!parsed)
        m_root = RegistryKey();
    m_known = true;
    m_path = path;
    m_state = parsed ? State::Loaded : State::Malformed;
    m_stamp = stamp;
    m_hash = hash;
    m_settled = Settled(stamp, startedAt);
    return m_state;
}

RegistryCache::State RegistryCache::NoFile(const std::string& path)
{
    if (!(m_known && m_path == path && m_state == State::Missing)) {
        m_root = RegistryKey();
        m_known = true;
        m_path = path;
        m_state = State::Missing;
    }
    return State::Missing;
}

void RegistryCache::Wrote(const std::string& path, std::string_view text)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        Forget();
        return;
    }
    m_known = true;
    m_path = path;
    m_state = State::Loaded;
    m_stamp = StampOf(info);
    m_hash = registry_cache::ContentsHash::Of(text);
    // Written just now: the next access compares the contents.
    m_settled = false;
}

void RegistryCache::Forget()
{
    m_known = false;
    m_root = RegistryKey();
}

} // namespace kaplat::detail
