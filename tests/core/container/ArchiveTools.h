#pragma once
// Archives and files for the container tests, made and checked without the container itself.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace archive_tools {

using Items = std::vector<std::pair<std::string, std::string>>;

// A ZIP archive of deflated items, names and bytes as given.
void WriteZip(const std::string& path, const Items& items);

// The archive's bytes with every item's uncompressed size, in its local and its central header, set to size.
std::string ClaimingSize(std::string archive, std::uint32_t size);

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// bytes followed by their CRC-32 (zlib), little-endian.
std::string WithCrc(std::string bytes);
std::uint32_t ZlibCrc(const std::string& bytes);

// Runs a shell command; its standard output and exit status.
std::pair<std::string, int> RunCommand(const std::string& command);
std::string Quote(const std::string& text);

} // namespace archive_tools
