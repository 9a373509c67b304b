/*
 * Supplies the memory behind the point arrays. Requests below 4 MiB go to operator new; larger
 * ones are first checked against AvailableMemory, then taken in whole 2 MiB units and advised for
 * huge pages. FreeLarge makes the same choice by size to release a block. Prefault can then bring
 * the pages of a large block in, in parallel where OpenMP is on.
 */
#include "core/pointcloud/KaScanPointArray.h"

#include "core/pointcloud/KaPrefault.h"

#include <sys/mman.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <cstdint>
#include <cstdlib>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Blocks from this size on are advised for huge pages.
constexpr std::size_t kLarge = 2 * kHugePage;

// A number in kB after the field's name in /proc/meminfo, in bytes; 0 when not there.
std::uint64_t MemInfoBytes(const std::string& text, const char* field)
{
    const std::size_t at = text.find(field);
    return at == std::string::npos ? 0 : std::strtoull(text.c_str() + at + std::strlen(field), nullptr, 10) * 1024;
}

std::string FileText(const char* path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

namespace kapointcloud {

std::uint64_t AvailableMemory()
{
    const std::string info = FileText("/proc/meminfo");
    // With no figure to go by, the largest value lets requests pass the check in AllocateLarge.
    if (info.find("MemAvailable:") == std::string::npos)
        return std::numeric_limits<std::uint64_t>::max();
    std::uint64_t available = MemInfoBytes(info, "MemAvailable:") + MemInfoBytes(info, "SwapFree:");
    // A limit of the control group ("max" when none).
    const std::string limit = FileText("/sys/fs/cgroup/memory.max");
    const std::string used = FileText("/sys/fs/cgroup/memory.current");
    if (!limit.empty() && std::isdigit(static_cast<unsigned char>(limit[0])) && !used.empty()) {
        const std::uint64_t most = std::strtoull(limit.c_str(), nullptr, 10);
        const std::uint64_t now = std::strtoull(used.c_str(), nullptr, 10);
        // Usage at or above the limit gives 0 instead of an unsigned wrap.
        available = std::min(available, most > now ? most - now : 0);
    }
    return available;
}

void* AllocateLarge(std::size_t bytes)
{
    if (bytes < kLarge)
        return ::operator new(bytes);
    if (bytes > AvailableMemory())
        throw std::bad_alloc();
    // The size is made a multiple of the alignment for aligned_alloc: 5 MiB becomes 6 MiB.
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* block = std::aligned_alloc(kHugePage, rounded);
    if (!block)
        throw std::bad_alloc();
    ::madvise(block, rounded, MADV_HUGEPAGE);
    // The result of madvise is not looked at: it is only advice, and the block is usable with
    // ordinary pages too.
    return block;
}

void FreeLarge(void* block, std::size_t bytes)
{
    // bytes must be the size passed to AllocateLarge, because it alone tells which function the
    // block came from.
    if (bytes < kLarge)
        ::operator delete(block);
    else
        std::free(block);
}

void Prefault(void* begin, std::size_t bytes)
{
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(begin);
    // Pieces start at the first 2 MiB boundary inside the block; the bytes before it are left to
    // fault in when written.
    const std::uintptr_t first = (start + kHugePage - 1) / kHugePage * kHugePage;
    const std::uintptr_t end = start + bytes;
    if (bytes < kLarge || first >= end)
        return;
    // A block from 1 MiB to 9 MiB has its first boundary at 2 MiB, so 7 MiB remain: four pieces,
    // the last cut to 1 MiB.
    const long pieces = static_cast<long>((end - first + kHugePage - 1) / kHugePage);
#ifdef _OPENMP
    const int threads = omp_get_num_procs();
#pragma omp parallel for schedule(static) num_threads(threads)
#endif
    // Pieces do not overlap, so threads need no locking. Populating keeps the contents, and a page
    // that could not be populated still arrives on its first write.
    for (long i = 0; i < pieces; ++i) {
        const std::uintptr_t at = first + static_cast<std::uintptr_t>(i) * kHugePage;
        ::madvise(reinterpret_cast<void*>(at), std::min<std::uintptr_t>(kHugePage, end - at), MADV_POPULATE_WRITE);
    }
}

} // namespace kapointcloud
