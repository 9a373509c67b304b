/*
 * Wraps mmap and munmap: MAP_FAILED becomes null, and KaUnmap skips null, so a failed mapping can
 * go through the same release call.
 */
#include "core/pointcloud/KaMappedView.h"

#include <sys/mman.h>

const unsigned char* KaMapReadOnly(int fd, std::size_t size)
{
    void* view = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (view == MAP_FAILED)
        return nullptr;
    ::posix_madvise(view, size, POSIX_MADV_SEQUENTIAL);
    return static_cast<const unsigned char*>(view);
}

void KaUnmap(const unsigned char* view, std::size_t size)
{
    if (view)
        ::munmap(const_cast<unsigned char*>(view), size);
}
