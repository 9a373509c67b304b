#pragma once
// Maps an open file read-only as a whole, for sequential reading. The one place that calls mmap: the
// library's general memory-mapped file takes its place once it exists.

#include <cstddef>

// The view of the first size bytes of fd, or null (errno set) when the file cannot be mapped.
const unsigned char* KaMapReadOnly(int fd, std::size_t size);
void KaUnmap(const unsigned char* view, std::size_t size);
