#pragma once
// Reading the items of a ZIP archive file by index or by name.

#include "core/container/KaZipResult.h"
#include "core/container/ZIPENTRY.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class KaZipArchiveReader {
public:
    KaZipArchiveReader() = default;
    ~KaZipArchiveReader();
    KaZipArchiveReader(const KaZipArchiveReader&) = delete;
    KaZipArchiveReader& operator=(const KaZipArchiveReader&) = delete;

    // Opens the archive at path (native) and lists its items; KaZipNoFile when the file cannot be
    // opened, KaZipCorrupt when it is no readable archive, KaZipNoAlloc when memory ran out.
    eKaZipResult Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_zip != nullptr; }

    int Count() const { return static_cast<int>(m_items.size()); }
    // The item at index; index -1 gives the number of items in the entry's index.
    eKaZipResult GetEntry(int index, ZIPENTRY* entry) const;
    // The first item whose name equals name ignoring letter case.
    eKaZipResult Find(const std::wstring& name, ZIPENTRY* entry) const;

    // Takes one piece of an item; a result other than KaZipOk stops the unpacking with that result.
    using Piece = std::function<eKaZipResult(const unsigned char* bytes, std::size_t size)>;

    // Inflates the item and hands it to piece as it arrives, at most kPieceSize bytes at a time, so that
    // memory follows the real data, never the size the archive claims. KaZipCorrupt when the item holds
    // more or fewer bytes than its uncompressed size or fails its checksum, KaZipNoAlloc when memory ran
    // out; the pieces handed out before are then no item.
    eKaZipResult UnpackPieces(int index, const Piece& piece);
    // Gives memory for the first size bytes of an item, those that came before kept at its start; null
    // when there is no room.
    using Grow = std::function<unsigned char*(std::size_t size)>;

    // Inflates the item straight into the memory grow gives, which grows with the bytes that arrive as
    // in UnpackPieces; unpacked is the number of bytes that arrived. The same results as UnpackPieces.
    eKaZipResult UnpackInto(int index, const Grow& grow, std::size_t& unpacked);
    // Inflates the item into the file at path (native), creating its folders; the file is written
    // aside and appears only when the item was read whole and its checksum matched.
    eKaZipResult UnpackToFile(int index, const std::string& path);

    static constexpr std::size_t kPieceSize = 1 << 16;

    // What an item may unpack to, in memory or in a file, and what the files of one archive may hold together:
    // kLimitRatio times the archive's own size, at least kLimitFloor; a file also leaves kFreeReserve of its
    // file system free. Deflate packs up to about a thousand to one, real records and streams far less.
    // Unpacking stops as soon as it passes the limit (KaZipNoAlloc in memory, KaZipWrite to a file, nothing
    // kept), and LimitPassed tells so until the next unpack.
    static constexpr std::uint64_t kLimitRatio = 100;
    static constexpr std::uint64_t kLimitFloor = std::uint64_t{16} << 20;
    static constexpr std::uint64_t kFreeReserve = std::uint64_t{64} << 20;
    std::uint64_t Limit() const;
    bool LimitPassed() const { return m_limitPassed; }

private:
    struct Item {
        ZIPENTRY entry;
        std::uint64_t directoryPosition = 0;
        std::uint64_t fileNumber = 0;
        bool encrypted = false;
    };

    // Open without its guard against running out of memory.
    eKaZipResult OpenItems(const std::string& path);
    eKaZipResult OpenItem(int index);
    // UnpackPieces within limit bytes; passing it gives passed.
    eKaZipResult UnpackWithin(int index, const Piece& piece, std::uint64_t limit, eKaZipResult passed);
    eKaZipResult CloseItem(eKaZipResult result);

    void* m_zip = nullptr;
    std::uint64_t m_archiveBytes = 0;
    std::uint64_t m_unpackedToFiles = 0;
    bool m_limitPassed = false;
    std::vector<Item> m_items;
    // The index of the first item of each name, folded to lower case.
    std::unordered_map<std::wstring, int> m_byName;
};
