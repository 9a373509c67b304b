#include "core/files/KaMemoryMap.h"

#include "core/util/KaFileAccess.h"
#include "core/util/KaPath.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <limits>
#include <utility>

KaMemoryMap::KaMemoryMap() = default;

KaMemoryMap::KaMemoryMap(const std::wstring& name, std::uint64_t size) { CreateMemoryMap(name, size); }

KaMemoryMap::KaMemoryMap(const std::wstring& name, bool readOnly) : m_readOnly(readOnly)
{
    OpenMemoryMap(name, readOnly);
}

KaMemoryMap::~KaMemoryMap() { KaMemoryMap::CloseMemoryMap(); }

KaMemoryMap::KaMemoryMap(KaMemoryMap&& other) noexcept { Swap(other); }

KaMemoryMap& KaMemoryMap::operator=(KaMemoryMap&& other) noexcept
{
    if (this != &other) {
        KaMemoryMap::CloseMemoryMap();
        Swap(other);
    }
    return *this;
}

void KaMemoryMap::Swap(KaMemoryMap& other) noexcept
{
    std::swap(m_error, other.m_error);
    std::swap(m_systemError, other.m_systemError);
    std::swap(m_readOnly, other.m_readOnly);
    std::swap(m_fileName, other.m_fileName);
    std::swap(m_fileSize, other.m_fileSize);
    std::swap(m_fd, other.m_fd);
    std::swap(m_view, other.m_view);
    std::swap(m_mappedSize, other.m_mappedSize);
}

bool KaMemoryMap::CreateMemoryMap(const std::wstring& name, std::uint64_t size)
{
    CloseMemoryMap();
    m_readOnly = false;
    m_fileName = name;
    m_fd = ::open(KaToNativePath(name).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_fd < 0)
        return Fail(FileError, errno);
    if (size == 0 || size > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
        return Fail(MappingError, EINVAL);
    // Unlike a bare ftruncate, reserving the blocks makes a full disk fail here and not as SIGBUS on a
    // write into the map.
    if (const int error = ::posix_fallocate(m_fd, 0, static_cast<off_t>(size)))
        return Fail(MappingError, error);
    m_fileSize = size;
    return MapWhole(size);
}

bool KaMemoryMap::OpenMemoryMap(const std::wstring& name, bool readOnly)
{
    CloseMemoryMap();
    m_readOnly = readOnly;
    m_fileName = name;
    // O_NONBLOCK keeps a named pipe from blocking the open; it is refused below.
    const int mode = readOnly ? O_RDONLY : O_RDWR;
    m_fd = ::open(KaResolvePathNoCase(name).c_str(), mode | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return Fail(FileError, errno);
    struct stat info {};
    if (::fstat(m_fd, &info) != 0)
        return Fail(FileError, errno);
    if (!S_ISREG(info.st_mode))
        return Fail(FileError, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    if (info.st_size == 0)
        return Fail(EmptyFile, 0);
    m_fileSize = static_cast<std::uint64_t>(info.st_size);
    return MapWhole(m_fileSize);
}

bool KaMemoryMap::MapWhole(std::uint64_t size)
{
    if (size > std::numeric_limits<std::size_t>::max())
        return Fail(MappingError, EFBIG);
    const int protection = m_readOnly ? PROT_READ : PROT_READ | PROT_WRITE;
    void* view = ::mmap(nullptr, static_cast<std::size_t>(size), protection, MAP_SHARED, m_fd, 0);
    if (view == MAP_FAILED)
        return Fail(ViewError, errno);
    m_view = view;
    m_mappedSize = size;
    m_error = NoError;
    m_systemError = 0;
    return true;
}

bool KaMemoryMap::Fail(Error error, int systemError)
{
    CloseMemoryMap();
    m_error = error;
    m_systemError = systemError;
    return false;
}

void KaMemoryMap::CloseMemoryMap()
{
    if (m_view)
        ::munmap(m_view, static_cast<std::size_t>(m_mappedSize));
    if (m_fd >= 0)
        ::close(m_fd);
    m_view = nullptr;
    m_fd = -1;
    m_mappedSize = 0;
    m_fileSize = 0;
}

void* KaMemoryMap::GetMemoryPtr(std::uint64_t offset)
{
    assert(offset <= m_mappedSize);
    return m_view ? static_cast<char*>(m_view) + offset : nullptr;
}

void* KaMemoryMap::GetMemoryPtr() { return m_view; }

std::uint64_t KaMemoryMap::MemoryMapMemorySize() { return m_mappedSize; }
