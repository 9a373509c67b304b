#include "core/files/CFileManager.h"

#include "core/util/KaFileAccess.h"
#include "core/util/KaPath.h"
#include "core/util/KaString.h"
#include "core/util/KaStringPrintf.h"
#include "core/util/KaTextCodec.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace {

constexpr char kProbeName[] = "isWritable.txt";
constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirPtr = std::unique_ptr<DIR, DirCloser>;

// Takes over fd, also when it fails.
DirPtr OpenDir(int fd)
{
    if (fd < 0)
        return nullptr;
    DIR* dir = ::fdopendir(fd);
    if (!dir)
        ::close(fd);
    return DirPtr(dir);
}

// The next entry not starting with "."; null at the end or on an error, which errno then tells.
const dirent* NextVisible(DIR* dir, int& error)
{
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            error = errno;
            return nullptr;
        }
        if (entry->d_name[0] != '.')
            return entry;
    }
}

std::uint64_t FileTime(const struct timespec& t)
{
    const std::int64_t seconds = static_cast<std::int64_t>(t.tv_sec) + kSecondsFrom1601To1970;
    if (seconds < 0)
        return 0;
    return static_cast<std::uint64_t>(seconds) * 10000000u + static_cast<std::uint64_t>(t.tv_nsec) / 100u;
}

bool IsSep(wchar_t c) { return c == L'/' || c == L'\\'; }

// Pieces between separators, a run of separators counting as one; a leading or trailing run leaves an
// empty piece at that end; an empty text gives one empty piece.
std::vector<std::wstring> SplitMerged(const std::wstring& path)
{
    std::vector<std::wstring> pieces(1);
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (!IsSep(path[i])) {
            pieces.back() += path[i];
        } else if (i == 0 || !IsSep(path[i - 1])) {
            pieces.emplace_back();
        }
    }
    return pieces;
}

// The extension FindFiles compares: after the last ".", or the whole name.
std::wstring_view ListedExtension(std::wstring_view name)
{
    const auto dot = name.rfind(L'.');
    return dot == std::wstring_view::npos ? name : name.substr(dot + 1);
}

class Lister {
public:
    Lister(std::vector<CFileNode>& out, bool fullPath, const std::wstring& extension, unsigned* totalSize,
           bool recursive)
        : m_out(out), m_fullPath(fullPath), m_extension(extension), m_totalSize(totalSize), m_recursive(recursive)
    {
    }

    int List(int fd, const std::wstring& folder)
    {
        const DirPtr dir = OpenDir(fd);
        if (!dir)
            return 0;
        unsigned sum = 0;
        int error = 0;
        while (const dirent* entry = NextVisible(dir.get(), error)) {
            const int result = Add(dir.get(), entry->d_name, folder, sum);
            if (result != 0)
                return result;
        }
        if (m_totalSize)
            *m_totalSize += sum;
        return error;
    }

private:
    int Add(DIR* dir, const char* entryName, const std::wstring& folder, unsigned& sum)
    {
        const int dirFd = ::dirfd(dir);
        struct stat info {};
        if (::fstatat(dirFd, entryName, &info, AT_SYMLINK_NOFOLLOW) != 0)
            return 0; // gone since it was listed
        const bool isLink = S_ISLNK(info.st_mode);
        struct stat target {};
        if (isLink && ::fstatat(dirFd, entryName, &target, 0) == 0)
            info = target; // a dangling link stays a file of its own

        CFileNode node;
        const std::wstring name = string2wstring(entryName);
        const std::wstring full = KaMakeFilename(folder, name);
        node.lastWriteTime = FileTime(info.st_mtim);
        if (S_ISDIR(info.st_mode)) {
            node.name = full;
            node.kind = CFileNode::Folder;
            m_out.push_back(std::move(node));
            if (m_recursive && !isLink) {
                const int subFd = ::openat(dirFd, entryName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                return List(subFd, full);
            }
            return 0;
        }
        if (!m_extension.empty() && ListedExtension(name) != m_extension)
            return 0;
        node.name = m_fullPath ? full : name;
        node.size = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
        sum += static_cast<unsigned>(node.size);
        m_out.push_back(std::move(node));
        return 0;
    }

    std::vector<CFileNode>& m_out;
    bool m_fullPath;
    const std::wstring& m_extension;
    unsigned* m_totalSize;
    bool m_recursive;
};

// Lets the owner delete entries of a folder that is not writable for them (Windows: the read-only
// attribute taken off).
void MakeWritable(int fd)
{
    struct stat info {};
    const mode_t needed = S_IWUSR | S_IXUSR;
    if (::fstat(fd, &info) == 0 && (info.st_mode & needed) != needed)
        ::fchmod(fd, (info.st_mode & 07777) | needed);
}

// Deletes the visible entries of the folder fd (taken over): files and links always, subfolders and links to
// folders only when recursive, which otherwise sets kept. Returns the first error.
int EmptyFolder(int fd, bool recursive, bool& kept)
{
    const DirPtr dir = OpenDir(fd);
    if (!dir)
        return errno;
    const int dirFd = ::dirfd(dir.get());
    MakeWritable(dirFd);
    int error = 0;
    while (const dirent* entry = NextVisible(dir.get(), error)) {
        struct stat info {};
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                continue;
            return errno;
        }
        struct stat target {};
        const bool linkToFolder = S_ISLNK(info.st_mode) && ::fstatat(dirFd, entry->d_name, &target, 0) == 0
                                  && S_ISDIR(target.st_mode);
        if ((S_ISDIR(info.st_mode) || linkToFolder) && !recursive) {
            kept = true;
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            const int subFd = ::openat(dirFd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (subFd >= 0) {
                bool subKept = false;
                if (const int result = EmptyFolder(subFd, recursive, subKept))
                    return result;
            }
            if (::unlinkat(dirFd, entry->d_name, AT_REMOVEDIR) != 0)
                return errno;
        } else if (::unlinkat(dirFd, entry->d_name, 0) != 0) {
            return errno;
        }
    }
    return error;
}

int RemoveFolder(const std::string& native) { return ::rmdir(native.c_str()) == 0 ? 0 : errno; }

// Creates a probe that did not exist before in folder and returns its path, or empty when none can be made.
std::string CreateProbe(const std::wstring& folder)
{
    std::string probe = KaToNativePath(KaMakeFilename(folder, string2wstring(kProbeName)));
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
        probe = KaToNativePath(KaMakeFilename(folder, L"isWritable-XXXXXX.txt"));
        fd = ::mkstemps(probe.data(), 4);
    }
    if (fd < 0)
        return {};
    ::close(fd);
    return probe;
}

} // namespace

int CFileManager::FindFiles(std::vector<CFileNode>& out, bool fullPath, const std::wstring& folder,
                            const std::wstring& extension, unsigned* totalSize, bool recursive)
{
    const std::string native = KaResolvePathNoCase(folder);
    const int fd = ::open(native.empty() ? "." : native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return Lister(out, fullPath, extension, totalSize, recursive).List(fd, folder);
}

void CFileManager::Sort(std::vector<CFileNode>& nodes) { std::stable_sort(nodes.begin(), nodes.end()); }

int CFileManager::CreateFolders(const std::wstring& path)
{
    int created = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (IsSep(path[i]) && ::mkdir(KaToNativePath(path.substr(0, i + 1)).c_str(), 0777) == 0)
            ++created;
    }
    return created;
}

int CFileManager::DeleteFolder(const std::wstring& folder, bool recursive)
{
    const std::string native = KaToNativePath(folder);
    struct stat info {};
    if (::lstat(native.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        struct stat target {};
        if (::stat(native.c_str(), &target) != 0 || !S_ISDIR(target.st_mode))
            return 0;
        return ::unlink(native.c_str()) == 0 ? 0 : errno;
    }
    const int fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const bool missing = errno == ENOENT;
        if (missing || (::stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
            return RemoveFolder(native);
        return 0;
    }
    bool kept = false;
    if (const int result = EmptyFolder(fd, recursive, kept))
        return result;
    return kept ? 0 : RemoveFolder(native);
}

bool CFileManager::isRoot(const std::wstring& path)
{
    if (path.empty())
        return false;
    const auto pieces = SplitMerged(path);
    const auto named = std::count_if(pieces.begin(), pieces.end(), [](const std::wstring& p) { return !p.empty(); });
    return IsSep(path.front()) ? named == 0 : named <= 1;
}

bool CFileManager::isWriteAble(const std::wstring& folder)
{
    const std::string probe = CreateProbe(folder);
    if (probe.empty())
        return false;
    ::unlink(probe.c_str());
    return true;
}

std::wstring CFileManager::oneFolderUp(const std::wstring& path)
{
    const auto pieces = SplitMerged(path);
    if (pieces.size() < 2)
        return path;
    std::wstring up = pieces.front();
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i)
        up += L'/' + pieces[i];
    return up.empty() ? L"/" : up;
}

std::wstring CFileManager::GetAsNiceString(unsigned bytes)
{
    constexpr unsigned kKilo = 1024;
    constexpr unsigned kMega = 1024 * kKilo;
    constexpr unsigned kGiga = 1024 * kMega;
    if (bytes <= kKilo)
        return StringPrintf(L"%u Byte", bytes);
    const std::wstring grouped = welitoa10(static_cast<std::uint64_t>(bytes));
    const double value = bytes;
    if (bytes <= kMega)
        return StringPrintf(L"%ls Byte (%.2f KB)", grouped.c_str(), value / kKilo);
    if (bytes <= kGiga)
        return StringPrintf(L"%ls Byte (%.2f MB)", grouped.c_str(), value / kMega);
    return StringPrintf(L"%ls Byte (%.2f GB)", grouped.c_str(), value / kGiga);
}

void CFileManager::DBGprintf(std::vector<CFileNode>&) {}
