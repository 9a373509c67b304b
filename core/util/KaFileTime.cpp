#include "KaFileTime.h"

#include "core/util/KaFileAccess.h"
#include "core/util/KaTextCodec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace {

constexpr int kLastAccess = 1;
constexpr int kLastWrite = 2;

// The chosen time of an open file, or false when it cannot be read.
bool ReadTime(int fd, int which, std::time_t& seconds)
{
    struct statx info {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_ATIME | STATX_MTIME | STATX_BTIME, &info) != 0)
        return false;
    unsigned wanted = STATX_MTIME;
    const statx_timestamp* stamp = &info.stx_mtime;
    if (which == kLastAccess) {
        wanted = STATX_ATIME;
        stamp = &info.stx_atime;
    } else if (which != kLastWrite && (info.stx_mask & STATX_BTIME)) {
        wanted = STATX_BTIME;
        stamp = &info.stx_btime;
    }
    if (!(info.stx_mask & wanted))
        return false;
    seconds = static_cast<std::time_t>(stamp->tv_sec);
    return true;
}

} // namespace

std::wstring KaGetFileTimeAsString(const std::wstring& path, int which)
{
    const int fd = ::open(KaResolvePathNoCase(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::time_t seconds = 0;
    const bool read = ReadTime(fd, which, seconds);
    ::close(fd);

    std::tm local {};
    if (!read || !::localtime_r(&seconds, &local))
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%d-%02d-%02d  %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return string2wstring(text);
}
