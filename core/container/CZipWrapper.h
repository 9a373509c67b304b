#pragma once
// Container of binary records: each item of a ZIP archive holds the records that WriteZipContent writes,
// followed by their CRC-32; items are read back one at a time into a buffer.

#include "core/KasoExport.h"
#include "core/container/KaLittleEndian.h"
#include "core/container/ZIPENTRY.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KaZipArchiveReader;
class KaZipArchiveWriter;

class KASO_API CZipWrapper {
public:
    // An item that was found but could not be unpacked or failed its checksum.
    struct UnpackError {
        std::int32_t result = 0;
        std::wstring itemName;
    };

    // The most an archive being written may grow to.
    static constexpr std::uint32_t kMaxArchiveSize = 500000000;

    CZipWrapper();
    CZipWrapper(const std::wstring& path, bool write);
    // Closes the archive, writing it when it was opened for writing; a failed write is logged (level 2).
    virtual ~CZipWrapper();
    CZipWrapper(const CZipWrapper&) = delete;
    CZipWrapper& operator=(const CZipWrapper&) = delete;

    // False when an archive is open already, or the archive to read cannot be opened (the reason is the
    // last result). An archive to write is built in memory and written when it is closed.
    bool SzOpen(const std::wstring& path, bool write);
    // Adds the bytes WriteZipContent writes, and their checksum, as the item itemName. False, adding
    // nothing, when no archive is open for writing, the writer's two passes differ or the archive
    // refuses the item. Running out of memory, here or anywhere in the container, gives false with the
    // last result KaZipNoAlloc.
    bool SzAdd(const std::wstring& itemName);
    // Writes the archive file (under a temporary name, then renamed over the old one) when writing, and
    // closes. False when the archive or its thumbnail could not be written; a file of that name stays as
    // it was when the archive could not be written.
    bool SzClose();

    // Counting pass: counts size. Writing pass: copies size bytes to the item buffer, or returns false
    // and copies nothing when fewer are left.
    bool AddZipData(const void* data, unsigned int size);
    void FreeZipData();

    // Text written up to its first 0 character, then one 0 unit (UTF-16LE) or byte.
    bool Write(const std::string& text);
    bool Write(const std::wstring& text);
    // A number as its little-endian bytes.
    template <KaRecordNumber T>
    bool WriteValue(T value)
    {
        const auto bytes = KaToLittleEndian(value);
        return AddZipData(bytes.data(), static_cast<unsigned int>(bytes.size()));
    }

    bool HasItem(const std::wstring& itemName);
    // Unpacks the item and checks its trailer; the buffer without the trailer, or null (last result
    // set; items found but unreadable or corrupt are added to the unpack errors). The buffer grows with
    // the bytes the item really holds: an item holding fewer or more than its size is corrupt. An item that
    // unpacks to more than the archive's limit (KaZipArchiveReader::Limit) is refused with KaZipNoAlloc and a
    // log entry (level 2).
    void* UnzipItem(const std::wstring& itemName, ZIPENTRY* entry = nullptr);
    // Unpacks the item at index whole, without any checksum test; null on failure (last result set).
    void* UnzipItem(int index, ZIPENTRY* entry = nullptr);

    // Copies up to count bytes from the position; 0 on a container opened for writing (with a beep).
    unsigned int Read(char* destination, unsigned int count);
    // Appends bytes up to a 0 byte; returns the new length.
    unsigned int Read(std::string* text);
    // Replaces text by UTF-16LE units up to a 0 unit; returns the number of characters.
    unsigned int Read(std::wstring* text);
    // As Read of a text; true when the terminator was found.
    bool ReadString(std::string& text);
    bool ReadString(std::wstring& text);
    // A number from its little-endian bytes; false, leaving value unchanged and the rest of the item
    // skipped, when fewer bytes are left.
    template <KaRecordNumber T>
    bool ReadValue(T& value)
    {
        const unsigned char* bytes = Take(sizeof(T));
        if (!bytes)
            return false;
        value = KaFromLittleEndian<T>(bytes);
        return true;
    }

    bool Eof() const { return m_position >= m_length; }
    unsigned int ReadBytesLeft() const { return m_position < m_length ? m_length - m_position : 0; }

    // Three blanks and the text of a result code.
    static std::wstring ErrorMsg(int code);
    std::wstring ErrorMsg() const { return ErrorMsg(m_lastResult); }
    std::int32_t GetLastResult() const { return m_lastResult; }
    const std::vector<UnpackError>& GetUnpackErrors() const { return m_unpackErrors; }
    const std::wstring& GetArchivePath() const { return m_archivePath; }

protected:
    // Writes the item's bytes through Write, WriteValue and AddZipData; called twice per item, and must
    // write the same bytes both times.
    virtual void WriteZipContent() = 0;

    bool AddThumbnail();
    bool CheckCurrentItemCRC();

    bool m_write = false;
    std::unique_ptr<KaZipArchiveWriter> m_zipWriter;
    std::unique_ptr<KaZipArchiveReader> m_zipReader;
    // Held by malloc or aligned_alloc.
    struct FreeBytes {
        void operator()(unsigned char* bytes) const;
    };
    std::unique_ptr<unsigned char[], FreeBytes> m_buffer;
    std::uint32_t m_length = 0;
    std::uint32_t m_position = 0;
    bool m_counting = true;
    std::uint32_t m_counted = 0;
    std::int32_t m_lastResult = 0;
    std::wstring m_archivePath;
    std::wstring m_thumbnailPath;
    std::wstring m_itemName;
    std::vector<UnpackError> m_unpackErrors;

private:
    // size bytes at the position, which moves past them; null, with the position at the end, when
    // fewer are left or nothing can be read.
    const unsigned char* Take(std::uint32_t size)
    {
        if (m_write || !m_buffer || ReadBytesLeft() < size)
            return Refuse();
        const unsigned char* bytes = m_buffer.get() + m_position;
        m_position += size;
        return bytes;
    }
    // Take's answer when nothing can be read: null, a beep on a container opened for writing.
    const unsigned char* Refuse();
    bool Allocate(std::uint32_t size);
    // The item whole into a new buffer, position 0; sets the last result. The bytes have passed the
    // archive's checksum when it succeeds.
    bool Unpack(const ZIPENTRY& entry);
    // After Unpack: true, cutting the trailer off, when it is the CRC-32 of the bytes before it.
    bool CutCheckedTrailer(const ZIPENTRY& entry);
    // SzAdd and SzClose without their guard against running out of memory.
    bool AddItem(const std::wstring& itemName);
    bool WriteArchive();
    void RecordUnpackError(const std::wstring& itemName);

    bool m_overrun = false;
};
