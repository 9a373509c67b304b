#pragma once
// The growable array that holds a cloud's points. Arrays of several megabytes take their memory in huge
// pages where the system offers them: a cloud of millions of points then costs hundreds of page faults
// rather than hundreds of thousands.

#include "core/KasoExport.h"
#include "core/pointcloud/KaScanPoint3d.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace kapointcloud {

// Memory for large blocks, aligned to and advised for huge pages; small blocks as operator new gives them. A
// block larger than the memory the machine can still give throws std::bad_alloc at once, rather than have the
// system end the program when its pages are written.
KASO_API void* AllocateLarge(std::size_t bytes);
// Bytes the machine can still give: available memory and free swap, within the control group's limit.
KASO_API std::uint64_t AvailableMemory();
KASO_API void FreeLarge(void* block, std::size_t bytes);

} // namespace kapointcloud

template <class T>
class KaHugePageAllocator {
public:
    using value_type = T;

    KaHugePageAllocator() = default;
    template <class U>
    KaHugePageAllocator(const KaHugePageAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(kapointcloud::AllocateLarge(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { kapointcloud::FreeLarge(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const KaHugePageAllocator<U>&) const noexcept
    {
        return true;
    }
};

using KaScanPointArray = std::vector<KaScanPoint3d, KaHugePageAllocator<KaScanPoint3d>>;
