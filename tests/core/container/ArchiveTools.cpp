/*
 * Packs items into a ZIP file through minizip, patches header bytes, and supplies checksum, file
 * and shell helpers. The pieces are meant to be chained: WithCrc seals the payload, WriteZip packs
 * it, and ReadBytes and WriteBytes carry the finished file through a change such as ClaimingSize.
 * No state is kept between calls. Building or patching throws std::runtime_error on failure,
 * whereas ReadBytes gives an empty string for a file it cannot open.
 */
#include "ArchiveTools.h"

#include <zip.h>
#include <zlib.h>

#include "tests/support/RunCommand.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace archive_tools {

void WriteZip(const std::string& path, const Items& items)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        throw std::runtime_error("cannot create " + path);
    for (const auto& [name, bytes] : items) {
        zip_fileinfo info{};
        if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION, 0) != ZIP_OK
            || zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) != ZIP_OK
            || zipCloseFileInZip(zip) != ZIP_OK)
            throw std::runtime_error("cannot add " + name);
    }
    if (zipClose(zip, nullptr) != ZIP_OK)
        throw std::runtime_error("cannot close " + path);
}

std::string ClaimingSize(std::string archive, std::uint32_t size)
{
    // Signature of each header and the offset of the uncompressed size in it.
    const std::pair<std::string, std::size_t> headers[] = {{"PK\x03\x04", 22}, {"PK\x01\x02", 24}};
    for (const auto& [signature, offset] : headers) {
        for (std::size_t at = archive.find(signature); at != std::string::npos; at = archive.find(signature, at + 4)) {
            if (at + offset + 4 > archive.size())
                throw std::runtime_error("header cut off");
            // ZIP header fields are little-endian, so the lowest byte goes first: a size of 0x0102
            // is stored as 02 01 00 00.
            for (std::size_t i = 0; i < 4; ++i)
                archive[at + offset + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        }
    }
    return archive;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::uint32_t ZlibCrc(const std::string& bytes)
{
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::string WithCrc(std::string bytes)
{
    const std::uint32_t crc = ZlibCrc(bytes);
    // The lowest byte goes first: a CRC of 0x8A20E0AF is appended as AF E0 20 8A.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
    return bytes;
}

// The leading :: picks the global function; without it this one would call itself.
std::pair<std::string, int> RunCommand(const std::string& command) { return ::RunCommand(command); }

std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        // Inside single quotes the shell has no escape, so the quote is closed, an escaped one
        // added and a new one opened: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

} // namespace archive_tools
