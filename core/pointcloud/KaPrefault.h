#pragma once
// Makes the memory of a block present before it is written, on all processors of the process at once: for
// the room of a point array that will be filled whole. Nothing where the system cannot.

#include <cstddef>

namespace kapointcloud {

void Prefault(void* begin, std::size_t bytes);

} // namespace kapointcloud
