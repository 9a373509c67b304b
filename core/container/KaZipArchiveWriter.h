#pragma once
// A ZIP archive of deflated items built in memory, up to a fixed size.

#include "core/container/KaZipResult.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KaZipArchiveWriter {
public:
    // An empty archive that may grow to maxSize bytes.
    explicit KaZipArchiveWriter(std::uint64_t maxSize);
    ~KaZipArchiveWriter();
    KaZipArchiveWriter(const KaZipArchiveWriter&) = delete;
    KaZipArchiveWriter& operator=(const KaZipArchiveWriter&) = delete;

    // KaZipOk while items can be added; a failed item spoils the archive, since part of it may have been
    // written, and so does running out of room.
    eKaZipResult GetState() const { return m_state; }

    // Adds size bytes as the item name (stored as UTF-8).
    eKaZipResult Add(const std::wstring& name, const void* data, std::uint32_t size);
    // Adds the file at path (native) as the item name.
    eKaZipResult AddFile(const std::wstring& name, const std::string& path);

    // Writes the archive's directory; no item can be added afterwards.
    eKaZipResult Finish();
    // The archive's bytes once finished.
    const std::vector<unsigned char>& GetMemory() const;

    // The bytes the archive is written into.
    struct Memory;

private:
    eKaZipResult Begin(const std::wstring& name);
    eKaZipResult Put(const void* data, std::uint32_t size);
    eKaZipResult End(eKaZipResult result);
    // Records the first failure.
    eKaZipResult Fail(int zipError);

    std::unique_ptr<Memory> m_memory;
    void* m_zip = nullptr;
    eKaZipResult m_state = KaZipOk;
};
