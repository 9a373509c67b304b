#pragma once
// Reading the items of a ZIP archive file by index or by name.

#include "core/container/KaZipResult.h"
#include "core/container/ZIPENTRY.h"

#include <cstdint>
#include <string>
#include <vector>

class KaZipArchiveReader {
public:
    KaZipArchiveReader() = default;
    ~KaZipArchiveReader();
    KaZipArchiveReader(const KaZipArchiveReader&) = delete;
    KaZipArchiveReader& operator=(const KaZipArchiveReader&) = delete;

    // Opens the archive at path (native) and lists its items; KaZipNoFile when the file cannot be
    // opened, KaZipCorrupt when it is no readable archive.
    eKaZipResult Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_zip != nullptr; }

    int Count() const { return static_cast<int>(m_items.size()); }
    // The item at index; index -1 gives the number of items in the entry's index.
    eKaZipResult GetEntry(int index, ZIPENTRY* entry) const;
    // The first item whose name equals name ignoring letter case.
    eKaZipResult Find(const std::wstring& name, ZIPENTRY* entry) const;

    // Inflates the item into size bytes at buffer; size must be the item's uncompressed size.
    eKaZipResult Unpack(int index, void* buffer, std::uint32_t size);
    // Inflates the item into the file at path (native), creating its folders; the file is written
    // aside and appears only when the item was read whole and its checksum matched.
    eKaZipResult UnpackToFile(int index, const std::string& path);

private:
    struct Item {
        ZIPENTRY entry;
        std::uint64_t directoryPosition = 0;
        std::uint64_t fileNumber = 0;
        bool encrypted = false;
    };

    eKaZipResult OpenItem(int index);
    eKaZipResult CloseItem(eKaZipResult result);

    void* m_zip = nullptr;
    std::vector<Item> m_items;
};
