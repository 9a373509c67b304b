#include "core/pointcloud/KaScanPointArray.h"

#include "core/pointcloud/KaPrefault.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Blocks from this size on are advised for huge pages.
constexpr std::size_t kLarge = 2 * kHugePage;

} // namespace

namespace kapointcloud {

void* AllocateLarge(std::size_t bytes)
{
    if (bytes < kLarge)
        return ::operator new(bytes);
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* block = std::aligned_alloc(kHugePage, rounded);
    if (!block)
        throw std::bad_alloc();
    ::madvise(block, rounded, MADV_HUGEPAGE);
    return block;
}

void FreeLarge(void* block, std::size_t bytes)
{
    if (bytes < kLarge)
        ::operator delete(block);
    else
        std::free(block);
}

void Prefault(void* begin, std::size_t bytes)
{
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (start + kHugePage - 1) / kHugePage * kHugePage;
    const std::uintptr_t end = start + bytes;
    if (bytes < kLarge || first >= end)
        return;
    const long pieces = static_cast<long>((end - first + kHugePage - 1) / kHugePage);
#ifdef _OPENMP
    const int threads = omp_get_num_procs();
#pragma omp parallel for schedule(static) num_threads(threads)
#endif
    for (long i = 0; i < pieces; ++i) {
        const std::uintptr_t at = first + static_cast<std::uintptr_t>(i) * kHugePage;
        ::madvise(reinterpret_cast<void*>(at), std::min<std::uintptr_t>(kHugePage, end - at), MADV_POPULATE_WRITE);
    }
}

} // namespace kapointcloud
