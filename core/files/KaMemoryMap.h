#pragma once
// A file mapped into memory whole: created with a given size for writing, or opened for reading or for
// reading and writing. Reading a large file read-only needs no copy: open it with readOnly true and read
// GetMemoryPtr() up to MemoryMapMemorySize() bytes; pages are read from the disk when first touched.
// One owner opens, closes and moves the map; once open, any thread may read the mapped memory.

#include "core/KasoExport.h"

#include <cstdint>
#include <string>

class KASO_API KaMemoryMap {
public:
    // Why the last create or open failed.
    enum Error : int {
        NoError = 0,
        FileError = 2,    // the file cannot be opened or created
        EmptyFile = 3,    // the file to open is empty
        MappingError = 5, // the file cannot be given the size to map (a size of 0 included)
        ViewError = 6,    // the memory cannot be mapped
    };

    KaMemoryMap();
    // CreateMemoryMap(name, size); pass the size as std::uint64_t.
    KaMemoryMap(const std::wstring& name, std::uint64_t size);
    // OpenMemoryMap(name, readOnly).
    KaMemoryMap(const std::wstring& name, bool readOnly);
    virtual ~KaMemoryMap();

    // A copy would share the mapping; a move hands it over and leaves the source closed.
    KaMemoryMap(const KaMemoryMap&) = delete;
    KaMemoryMap& operator=(const KaMemoryMap&) = delete;
    KaMemoryMap(KaMemoryMap&& other) noexcept;
    KaMemoryMap& operator=(KaMemoryMap&& other) noexcept;

    // Creates the file, or empties one that exists, gives it size bytes (the disk space is reserved, so
    // writing through the map cannot run out of it) and maps all of it for reading and writing. A map that
    // was open is closed first. On failure the error is set and nothing stays open.
    bool CreateMemoryMap(const std::wstring& name, std::uint64_t size);
    // Maps the whole of an existing file (found in any letter case, see KaResolvePathNoCase): read-only
    // when readOnly, so that a file the user may only read can be mapped, else for reading and writing;
    // writes reach the file. A map that was open is closed first. On failure the error is set and
    // nothing stays open.
    bool OpenMemoryMap(const std::wstring& name, bool readOnly);

    // Unmaps and closes whatever is open; both sizes become 0, the address null. Keeps the error.
    virtual void CloseMemoryMap();
    // Start of the mapped bytes plus offset; null when closed. The offset must not lie beyond the mapped
    // size (checked only by assertion). A read-only map must not be written.
    virtual void* GetMemoryPtr(std::uint64_t offset);
    virtual void* GetMemoryPtr();
    // Mapped bytes; 0 when closed.
    virtual std::uint64_t MemoryMapMemorySize();
    // Bytes of the file when the map was made; 0 when closed.
    std::uint64_t MemoryMapFileSize() const { return m_fileSize; }
    bool IsMemoryMapOpen() const { return m_view != nullptr; }

    Error GetError() const { return m_error; }
    // errno of the last failure.
    int GetSystemError() const { return m_systemError; }
    bool IsReadOnly() const { return m_readOnly; }
    const std::wstring& GetFileName() const { return m_fileName; }

private:
    bool Fail(Error error, int systemError);
    bool MapWhole(std::uint64_t size);
    void Swap(KaMemoryMap& other) noexcept;

    Error m_error = NoError;
    int m_systemError = 0;
    bool m_readOnly = false;
    std::wstring m_fileName;
    std::uint64_t m_fileSize = 0;
    int m_fd = -1;
    void* m_view = nullptr;
    std::uint64_t m_mappedSize = 0;
};
