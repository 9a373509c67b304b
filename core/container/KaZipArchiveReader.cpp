#include "core/container/KaZipArchiveReader.h"

#include "core/objects/KaNameEquals.h"
#include "core/util/KaTextCodec.h"
#include "platform/AsideFile.h"

#include <sys/statvfs.h>
#include <unzip.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <limits>
#include <new>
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

constexpr std::size_t kNameRoom = 512;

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
    try {
        return OpenItems(path);
    } catch (const std::bad_alloc&) {
        Close();
        return KaZipNoAlloc;
    }
}

eKaZipResult KaZipArchiveReader::OpenItems(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return KaZipNoFile;
    m_zip = unzOpen64(path.c_str());
    if (!m_zip)
        return KaZipCorrupt;
    m_archiveBytes = std::filesystem::file_size(path, ec);

    unz_global_info64 global{};
    int status = unzGetGlobalInfo64(m_zip, &global);
    for (ZPOS64_T i = 0; status == UNZ_OK && i < global.number_entry; ++i) {
        status = i == 0 ? unzGoToFirstFile(m_zip) : unzGoToNextFile(m_zip);
        unz_file_info64 info{};
        // Room for the whole name and its terminator: a shorter buffer is filled without one. Most names fit
        // the first buffer, so that the item's header is read once.
        std::vector<char> name(kNameRoom, '\0');
        if (status == UNZ_OK)
            status = unzGetCurrentFileInfo64(m_zip, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0,
                                             nullptr, 0);
        if (status == UNZ_OK && info.size_filename >= name.size()) {
            name.assign(info.size_filename + 1, '\0');
            status = unzGetCurrentFileInfo64(m_zip, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0,
                                             nullptr, 0);
        }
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
        item.entry.crc = static_cast<std::uint32_t>(info.crc);
        item.directoryPosition = position.pos_in_zip_directory;
        item.fileNumber = position.num_of_file;
        item.encrypted = (info.flag & 1) != 0;
        m_byName.emplace(KaNameFolded(item.entry.name), item.entry.index);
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
    m_byName.clear();
    m_archiveBytes = 0;
    m_unpackedToFiles = 0;
    m_limitPassed = false;
}

std::uint64_t KaZipArchiveReader::Limit() const { return std::max(kLimitFloor, kLimitRatio * m_archiveBytes); }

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
    const auto found = m_byName.find(KaNameFolded(name));
    if (found == m_byName.end()) {
        if (entry)
            *entry = ZIPENTRY{};
        return KaZipNotFound;
    }
    if (entry)
        *entry = m_items[static_cast<std::size_t>(found->second)].entry;
    return KaZipOk;
}

eKaZipResult KaZipArchiveReader::UnpackPieces(int index, const Piece& piece)
{
    return UnpackWithin(index, piece, Limit(), KaZipNoAlloc);
}

eKaZipResult KaZipArchiveReader::UnpackWithin(int index, const Piece& piece, std::uint64_t limit, eKaZipResult passed)
{
    m_limitPassed = false;
    const eKaZipResult opened = OpenItem(index);
    if (opened != KaZipOk)
        return opened;
    try {
        const std::uint64_t size = m_items[static_cast<std::size_t>(index)].entry.uncompressedSize;
        std::vector<unsigned char> chunk(kPieceSize);
        std::uint64_t total = 0;
        int count;
        while ((count = unzReadCurrentFile(m_zip, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0) {
            total += static_cast<std::uint64_t>(count);
            if (total > size)
                return CloseItem(KaZipCorrupt);
            if (total > limit) {
                m_limitPassed = true;
                return CloseItem(passed);
            }
            const eKaZipResult taken = piece(chunk.data(), static_cast<std::size_t>(count));
            if (taken != KaZipOk)
                return CloseItem(taken);
        }
        if (count < 0)
            return CloseItem(FromUnzip(count));
        return CloseItem(total == size ? KaZipOk : KaZipCorrupt);
    } catch (const std::bad_alloc&) {
        return CloseItem(KaZipNoAlloc);
    }
}

eKaZipResult KaZipArchiveReader::UnpackInto(int index, const Grow& grow, std::size_t& unpacked)
{
    unpacked = 0;
    m_limitPassed = false;
    const eKaZipResult opened = OpenItem(index);
    if (opened != KaZipOk)
        return opened;
    try {
        const std::uint64_t size = m_items[static_cast<std::size_t>(index)].entry.uncompressedSize;
        const std::uint64_t limit = Limit();
        unsigned char* memory = nullptr;
        std::size_t room = 0;
        int count;
        do {
            if (unpacked == room && room < size) {
                if (room >= limit) {
                    m_limitPassed = true;
                    return CloseItem(KaZipNoAlloc);
                }
                // Doubling, from one piece up to the size the item claims, within the limit.
                room = static_cast<std::size_t>(
                    std::min<std::uint64_t>({std::max<std::uint64_t>(2 * room, kPieceSize), size, limit}));
                memory = grow(room);
                if (!memory)
                    return CloseItem(KaZipNoAlloc);
            }
            // A byte beyond the size the item claims goes to a spare one, to be seen.
            unsigned char spare = 0;
            const std::size_t free = room - unpacked;
            unsigned char* into = free > 0 ? memory + unpacked : &spare;
            const auto ask = static_cast<unsigned>(std::clamp<std::size_t>(free, 1, std::numeric_limits<int>::max()));
            count = unzReadCurrentFile(m_zip, into, ask);
            if (count > 0 && free == 0)
                return CloseItem(KaZipCorrupt);
            if (count > 0)
                unpacked += static_cast<std::size_t>(count);
        } while (count > 0);
        if (count < 0)
            return CloseItem(FromUnzip(count));
        return CloseItem(unpacked == size ? KaZipOk : KaZipCorrupt);
    } catch (const std::bad_alloc&) {
        return CloseItem(KaZipNoAlloc);
    }
}

eKaZipResult KaZipArchiveReader::UnpackToFile(int index, const std::string& path)
{
    if (!m_zip || index < 0 || index >= Count())
        return KaZipArgs;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    kaplat::AsideFile file(path);
    if (!file.IsOpen())
        return KaZipNoFile;
    std::uint64_t limit = Limit() - std::min(Limit(), m_unpackedToFiles);
    struct statvfs space {};
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &space) == 0) {
        const std::uint64_t free = std::uint64_t{space.f_bavail} * space.f_frsize;
        limit = std::min(limit, free - std::min(free, kFreeReserve));
    }
    std::uint64_t written = 0;
    const eKaZipResult unpacked =
        UnpackWithin(index, [&file, &written](const unsigned char* piece, std::size_t count) {
            written += count;
            return file.Write(piece, count) ? KaZipOk : KaZipWrite;
        }, limit, KaZipWrite);
    if (unpacked != KaZipOk)
        return unpacked;
    if (!file.Commit())
        return KaZipWrite;
    m_unpackedToFiles += written;
    return KaZipOk;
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
