#include "core/container/KaZipArchiveReader.h"

#include "core/container/KaAsideFile.h"
#include "core/objects/KaNameEquals.h"
#include "core/util/KaTextCodec.h"

#include <unzip.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

namespace {

std::time_t ItemTime(const tm_unz& date)
{
    std::tm local{};
    local.tm_sec = static_cast<int>(date.tm_sec);
    local.tm_min = static_cast<int>(date.tm_min);
    local.tm_hour = static_cast<int>(date.tm_hour);
    local.tm_mday = static_cast<int>(date.tm_mday);
    local.tm_mon = static_cast<int>(date.tm_mon);
    local.tm_year = static_cast<int>(date.tm_year) - 1900;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// Sizes beyond 32 bits cannot be served; the largest value makes reading them fail.
std::uint32_t ClampSize(ZPOS64_T size)
{
    return static_cast<std::uint32_t>(std::min<ZPOS64_T>(size, std::numeric_limits<std::uint32_t>::max()));
}

eKaZipResult FromUnzip(int error)
{
    switch (error) {
    case UNZ_OK:
        return KaZipOk;
    case UNZ_ERRNO:
        return KaZipRead;
    case UNZ_PARAMERROR:
        return KaZipArgs;
    case UNZ_INTERNALERROR:
        return KaZipFlate;
    default: // bad archive, checksum or deflate data
        return KaZipCorrupt;
    }
}

} // namespace

KaZipArchiveReader::~KaZipArchiveReader() { Close(); }

eKaZipResult KaZipArchiveReader::Open(const std::string& path)
{
    Close();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return KaZipNoFile;
    m_zip = unzOpen64(path.c_str());
    if (!m_zip)
        return KaZipCorrupt;

    unz_global_info64 global{};
    int status = unzGetGlobalInfo64(m_zip, &global);
    for (ZPOS64_T i = 0; status == UNZ_OK && i < global.number_entry; ++i) {
        status = i == 0 ? unzGoToFirstFile(m_zip) : unzGoToNextFile(m_zip);
        unz_file_info64 info{};
        if (status == UNZ_OK)
            status = unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
        // Room for the whole name and its terminator: a shorter buffer is filled without one.
        std::vector<char> name(info.size_filename + 1, '\0');
        if (status == UNZ_OK)
            status = unzGetCurrentFileInfo64(m_zip, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0,
                                             nullptr, 0);
        unz64_file_pos position{};
        if (status == UNZ_OK)
            status = unzGetFilePos64(m_zip, &position);
        if (status != UNZ_OK)
            break;

        Item item;
        item.entry.index = static_cast<int>(m_items.size());
        item.entry.name = string2wstring(name.data());
        item.entry.attributes = static_cast<std::uint32_t>(info.external_fa);
        item.entry.modificationTime = ItemTime(info.tmu_date);
        item.entry.accessTime = item.entry.modificationTime;
        item.entry.creationTime = item.entry.modificationTime;
        item.entry.compressedSize = ClampSize(info.compressed_size);
        item.entry.uncompressedSize = ClampSize(info.uncompressed_size);
        item.directoryPosition = position.pos_in_zip_directory;
        item.fileNumber = position.num_of_file;
        item.encrypted = (info.flag & 1) != 0;
        m_items.push_back(std::move(item));
    }
    if (status != UNZ_OK) {
        Close();
        return KaZipCorrupt;
    }
    return KaZipOk;
}

void KaZipArchiveReader::Close()
{
    if (m_zip)
        unzClose(m_zip);
    m_zip = nullptr;
    m_items.clear();
}

eKaZipResult KaZipArchiveReader::GetEntry(int index, ZIPENTRY* entry) const
{
    if (!m_zip)
        return KaZipArgs;
    if (index == -1) {
        if (entry) {
            *entry = ZIPENTRY{};
            entry->index = Count();
        }
        return KaZipOk;
    }
    if (index < 0 || index >= Count())
        return KaZipArgs;
    if (entry)
        *entry = m_items[static_cast<std::size_t>(index)].entry;
    return KaZipOk;
}

eKaZipResult KaZipArchiveReader::Find(const std::wstring& name, ZIPENTRY* entry) const
{
    if (!m_zip)
        return KaZipArgs;
    for (const Item& item : m_items) {
        if (KaNameEquals(item.entry.name, name, false)) {
            if (entry)
                *entry = item.entry;
            return KaZipOk;
        }
    }
    if (entry)
        *entry = ZIPENTRY{};
    return KaZipNotFound;
}

eKaZipResult KaZipArchiveReader::Unpack(int index, void* buffer, std::uint32_t size)
{
    const eKaZipResult opened = OpenItem(index);
    if (opened != KaZipOk)
        return opened;
    if (size != m_items[static_cast<std::size_t>(index)].entry.uncompressedSize || (!buffer && size > 0))
        return CloseItem(KaZipArgs);

    auto* bytes = static_cast<unsigned char*>(buffer);
    std::uint32_t done = 0;
    while (done < size) {
        const int count = unzReadCurrentFile(m_zip, bytes + done, size - done);
        if (count < 0)
            return CloseItem(FromUnzip(count));
        if (count == 0)
            return CloseItem(KaZipCorrupt);
        done += static_cast<std::uint32_t>(count);
    }
    unsigned char extra;
    const int more = unzReadCurrentFile(m_zip, &extra, 1);
    return CloseItem(more == 0 ? KaZipOk : more > 0 ? KaZipCorrupt : FromUnzip(more));
}

eKaZipResult KaZipArchiveReader::UnpackToFile(int index, const std::string& path)
{
    const eKaZipResult opened = OpenItem(index);
    if (opened != KaZipOk)
        return opened;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    KaAsideFile file(path);
    if (!file.IsOpen())
        return CloseItem(KaZipNoFile);

    std::vector<unsigned char> chunk(1 << 16);
    std::uint64_t total = 0;
    int count;
    while ((count = unzReadCurrentFile(m_zip, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0) {
        total += static_cast<std::uint64_t>(count);
        if (!file.Write(chunk.data(), static_cast<std::size_t>(count)))
            return CloseItem(KaZipWrite);
    }
    if (count < 0)
        return CloseItem(FromUnzip(count));
    if (total != m_items[static_cast<std::size_t>(index)].entry.uncompressedSize)
        return CloseItem(KaZipCorrupt);
    const eKaZipResult closed = CloseItem(KaZipOk);
    if (closed != KaZipOk)
        return closed;
    return file.Commit() ? KaZipOk : KaZipWrite;
}

eKaZipResult KaZipArchiveReader::OpenItem(int index)
{
    if (!m_zip || index < 0 || index >= Count())
        return KaZipArgs;
    const Item& item = m_items[static_cast<std::size_t>(index)];
    if (item.encrypted)
        return KaZipPassword;
    unz64_file_pos position{item.directoryPosition, item.fileNumber};
    const int moved = unzGoToFilePos64(m_zip, &position);
    if (moved != UNZ_OK)
        return FromUnzip(moved);
    return FromUnzip(unzOpenCurrentFile(m_zip));
}

eKaZipResult KaZipArchiveReader::CloseItem(eKaZipResult result)
{
    // Closing reports a checksum mismatch once the whole item was read.
    const int closed = unzCloseCurrentFile(m_zip);
    if (result != KaZipOk)
        return result;
    return FromUnzip(closed);
}
