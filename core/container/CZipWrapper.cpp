#include "core/container/CZipWrapper.h"

#include "core/container/KaCalcCRC32.h"
#include "core/container/KaZipArchiveReader.h"
#include "core/container/KaZipArchiveWriter.h"
#include "core/container/KaZipResult.h"
#include "core/logging/KaApplicationLogger.h"
#include "core/logging/KaProfiler.h"
#include "core/util/KaFileAccess.h"
#include "core/util/KaPath.h"
#include "core/util/KaTextCodec.h"
#include "core/util/KasoBeep.h"
#include "platform/AsideFile.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>

namespace {

constexpr std::uint32_t kTrailerSize = 4;
// The CRC-32 of any bytes followed by their own CRC-32, least significant byte first.
constexpr std::uint32_t kCrcResidue = 0x2144DF1C;

struct ResultText {
    std::int32_t code;
    const wchar_t* text;
};

constexpr ResultText kResultTexts[] = {
    {KaZipOk, L"Success"},
    {KaZipNoDuplicateHandle, L"Error: Couldn't duplicate handle"},
    {KaZipNoFile, L"Error: Couldn't create/open file"},
    {KaZipNoAlloc, L"Error: Failed to allocate memory"},
    {KaZipWrite, L"Error: Writing to file"},
    {KaZipNotFound, L"Error: File not found in the compressed file"},
    {KaZipMore, L"Info:  Still more data to unzip"},
    {KaZipCorrupt, L"Error: File is corrupt"},
    {KaZipRead, L"Error: Reading file"},
    {KaZipPassword, L"Info: Correct password required"},
    {KaZipArgs, L"Caller: faulty arguments"},
    {KaZipNotMemory, L"Caller: can only get memory of a memory compressed file"},
    {KaZipMemorySize, L"Caller: not enough space allocated for memory compressed file"},
    {KaZipFailed, L"Caller: there was a previous error"},
    {KaZipEnded, L"Caller: additions to the zip have already been ended"},
    {KaZipMissize, L"Internalbug: the anticipated size turned out wrong"},
    {KaZipPartialUnzip, L"Caller: the file had already been partially uncompressed"},
    {KaZipMode, L"Caller: mixing creation and opening"},
    {KaZipNotInited, L"Internalbug: internal initialisation not completed"},
    {KaZipSeek, L"Internalbug: trying to seek the unseekable"},
    {KaZipNoChange, L"Internalbug: tried to change mind, but not allowed"},
    {KaZipFlate, L"Internalbug: an internal error during flation"},
};

// Memory for size bytes, freed with std::free. A large block is aligned to and advised for huge pages, so
// that one page fault fills 2 MiB instead of 4 KiB.
unsigned char* AllocateBytes(std::size_t size)
{
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    if (size < 2 * kHugePage)
        return static_cast<unsigned char*>(std::malloc(size == 0 ? 1 : size));
    const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
    void* bytes = std::aligned_alloc(kHugePage, rounded);
    if (bytes)
        ::madvise(bytes, rounded, MADV_HUGEPAGE);
    return static_cast<unsigned char*>(bytes);
}

// The result of step, or failed with the last result KaZipNoAlloc when memory ran out inside it.
template <class Step, class Result>
Result GuardAllocation(std::int32_t& lastResult, Step step, Result failed)
{
    try {
        return step();
    } catch (const std::bad_alloc&) {
        lastResult = KaZipNoAlloc;
        return failed;
    }
}

template <class Text>
Text UpToFirstZero(const Text& text)
{
    const auto zero = text.find(typename Text::value_type(0));
    return zero == Text::npos ? text : text.substr(0, zero);
}

} // namespace

CZipWrapper::CZipWrapper() = default;

CZipWrapper::CZipWrapper(const std::wstring& path, bool write) { SzOpen(path, write); }

CZipWrapper::~CZipWrapper()
{
    // Nobody can look at a result here, so a failed write goes to the log.
    const bool writing = m_zipWriter != nullptr;
    if (SzClose() || !writing)
        return;
    if (m_lastResult == KaZipOk)
        KaApplicationLogger::Log(2, L"Das Vorschaubild konnte nicht in das Archiv \"%ls\" aufgenommen werden.",
                                 m_archivePath.c_str());
    else
        KaApplicationLogger::Log(2, L"Das Archiv \"%ls\" konnte nicht geschrieben werden:%ls", m_archivePath.c_str(),
                                 ErrorMsg().c_str());
}

bool CZipWrapper::SzOpen(const std::wstring& path, bool write)
{
    if (m_zipWriter || m_zipReader)
        return false;
    m_write = write;
    return GuardAllocation(m_lastResult, [&] {
        m_archivePath = path;
        if (write) {
            auto writer = std::make_unique<KaZipArchiveWriter>(kMaxArchiveSize);
            m_lastResult = writer->GetState();
            if (m_lastResult != KaZipOk)
                return false;
            m_zipWriter = std::move(writer);
            return true;
        }
        auto reader = std::make_unique<KaZipArchiveReader>();
        m_lastResult = reader->Open(KaResolvePathNoCase(path));
        if (m_lastResult != KaZipOk)
            return false;
        m_zipReader = std::move(reader);
        return true;
    }, false);
}

bool CZipWrapper::SzAdd(const std::wstring& itemName)
{
    const bool added = GuardAllocation(m_lastResult, [&] { return AddItem(itemName); }, false);
    if (!added)
        FreeZipData();
    return added;
}

bool CZipWrapper::AddItem(const std::wstring& itemName)
{
    const KaProfiler whole(L"CZipWrapper::SzAdd " + itemName);
    m_itemName = itemName;
    m_counting = true;
    m_counted = 0;
    m_overrun = false;
    FreeZipData();
    if (!m_write || !m_zipWriter) {
        m_lastResult = KaZipArgs;
        return false;
    }

    {
        const KaProfiler scope("Get Size");
        WriteZipContent();
    }
    m_counting = false;
    if (m_overrun) {
        m_lastResult = KaZipMemorySize;
        return false;
    }
    if (!Allocate(m_counted + kTrailerSize)) {
        m_lastResult = KaZipNoAlloc;
        return false;
    }

    {
        const KaProfiler scope("Size %u, Memory write", m_counted);
        WriteZipContent();
    }
    bool complete = !m_overrun && m_position == m_counted;
    if (complete) {
        const KaProfiler scope("CRC");
        const std::uint32_t crc = KaCalcCRC32().Crc(m_buffer.get(), m_counted);
        complete = WriteValue(crc) && m_position == m_length;
    }
    {
        const KaProfiler scope("..Zip");
        m_lastResult = complete ? m_zipWriter->Add(itemName, m_buffer.get(), m_length) : KaZipMissize;
        FreeZipData();
    }
    return m_lastResult == KaZipOk;
}

bool CZipWrapper::SzClose()
{
    FreeZipData();
    bool written = true;
    if (m_zipWriter) {
        written = GuardAllocation(m_lastResult, [this] { return WriteArchive(); }, false);
        m_zipWriter.reset();
    }
    m_zipReader.reset();
    return written;
}

bool CZipWrapper::WriteArchive()
{
    const bool thumbnail = AddThumbnail();
    m_lastResult = m_zipWriter->Finish();
    if (m_lastResult == KaZipOk) {
        kaplat::AsideFile file(KaToNativePath(m_archivePath));
        const std::vector<unsigned char>& bytes = m_zipWriter->GetMemory();
        if (!file.IsOpen())
            m_lastResult = KaZipNoFile;
        else if (!file.Write(bytes.data(), bytes.size()) || !file.Commit())
            m_lastResult = KaZipWrite;
    }
    return thumbnail && m_lastResult == KaZipOk;
}

bool CZipWrapper::AddThumbnail()
{
    if (!m_write || !m_zipWriter || m_thumbnailPath.empty())
        return true;
    return m_zipWriter->AddFile(L"Thumbnail.png", KaResolvePathNoCase(m_thumbnailPath)) == KaZipOk;
}

bool CZipWrapper::AddZipData(const void* data, unsigned int size)
{
    if (m_counting) {
        if (size > std::numeric_limits<std::uint32_t>::max() - kTrailerSize - m_counted)
            m_overrun = true;
        else
            m_counted += size;
        return !m_overrun;
    }
    if (!m_buffer || size > m_length - m_position || (size > 0 && !data)) {
        m_overrun = true;
        return false;
    }
    if (size > 0)
        std::memcpy(m_buffer.get() + m_position, data, size);
    m_position += size;
    return true;
}

void CZipWrapper::FreeZipData()
{
    m_buffer.reset();
    m_length = 0;
    m_position = 0;
}

bool CZipWrapper::Write(const std::string& text)
{
    const std::string bytes = UpToFirstZero(text);
    const bool added = AddZipData(bytes.data(), static_cast<unsigned int>(bytes.size()));
    WriteValue(std::uint8_t{0});
    return added;
}

bool CZipWrapper::Write(const std::wstring& text)
{
    const std::wstring_view characters = UpToFirstZero(std::wstring_view(text));
    const auto size = static_cast<unsigned int>(2 * KaUtf16Length(characters));
    bool added = true;
    if (!m_counting && m_buffer && size <= m_length - m_position)
        m_position += static_cast<std::uint32_t>(KaWideToUtf16Le(characters, m_buffer.get() + m_position));
    else // counts, or refuses what does not fit
        added = AddZipData(nullptr, size);
    WriteValue(std::uint16_t{0});
    return added;
}

bool CZipWrapper::HasItem(const std::wstring& itemName)
{
    if (!m_zipReader) {
        m_lastResult = KaZipArgs;
        return false;
    }
    return GuardAllocation(m_lastResult, [&] {
        m_lastResult = m_zipReader->Find(itemName, nullptr);
        return m_lastResult == KaZipOk;
    }, false);
}

void* CZipWrapper::UnzipItem(const std::wstring& itemName, ZIPENTRY* entry)
{
    FreeZipData();
    ZIPENTRY found;
    m_lastResult = m_zipReader ? GuardAllocation(m_lastResult, [&] { return m_zipReader->Find(itemName, &found); },
                                                 KaZipNoAlloc)
                               : KaZipArgs;
    if (entry)
        *entry = found;
    if (m_lastResult != KaZipOk)
        return nullptr;
    if (Unpack(found) && !CutCheckedTrailer(found)) {
        FreeZipData();
        m_lastResult = KaZipCorrupt;
    }
    if (m_lastResult != KaZipOk) {
        RecordUnpackError(itemName);
        return nullptr;
    }
    return m_buffer.get();
}

void* CZipWrapper::UnzipItem(int index, ZIPENTRY* entry)
{
    FreeZipData();
    ZIPENTRY found;
    m_lastResult = m_zipReader ? GuardAllocation(m_lastResult, [&] { return m_zipReader->GetEntry(index, &found); },
                                                 KaZipNoAlloc)
                               : KaZipArgs;
    if (entry)
        *entry = found;
    if (m_lastResult != KaZipOk || index < 0 || !Unpack(found))
        return nullptr;
    return m_buffer.get();
}

bool CZipWrapper::Unpack(const ZIPENTRY& entry)
{
    FreeZipData();
    std::size_t unpacked = 0;
    std::size_t room = 0;
    m_lastResult = m_zipReader->UnpackInto(entry.index, [this, &room](std::size_t size) -> unsigned char* {
        unsigned char* grown = AllocateBytes(size);
        if (!grown)
            return nullptr;
        if (room > 0)
            std::memcpy(grown, m_buffer.get(), room);
        m_buffer.reset(grown);
        room = size;
        return grown;
    }, unpacked);
    m_length = static_cast<std::uint32_t>(unpacked);
    if (m_zipReader->LimitPassed())
        KaApplicationLogger::Log(2, L"Das Element \"%ls\" des Archivs \"%ls\" wurde nicht gelesen: es ergäbe mehr "
                                    L"als %llu MB.",
                                 entry.name.c_str(), m_archivePath.c_str(),
                                 static_cast<unsigned long long>(m_zipReader->Limit() >> 20));
    if (m_lastResult == KaZipOk && !m_buffer && !Allocate(0))
        m_lastResult = KaZipNoAlloc;
    if (m_lastResult != KaZipOk)
        FreeZipData();
    m_position = 0;
    return m_lastResult == KaZipOk;
}

bool CZipWrapper::CheckCurrentItemCRC()
{
    if (!m_buffer || m_length < kTrailerSize)
        return false;
    const std::uint32_t size = m_length - kTrailerSize;
    const std::uint32_t stored = KaFromLittleEndian<std::uint32_t>(m_buffer.get() + size);
    if (KaCalcCRC32().Crc(m_buffer.get(), size) != stored)
        return false;
    m_length = size;
    return true;
}

bool CZipWrapper::CutCheckedTrailer(const ZIPENTRY& entry)
{
    // Unpacking has checked the bytes, trailer included, against the archive's CRC-32; that CRC is the
    // residue exactly when the trailer is the CRC-32 of the bytes before it, so they are not summed again.
    if (!m_buffer || m_length < kTrailerSize || entry.crc != kCrcResidue)
        return false;
    m_length -= kTrailerSize;
    return true;
}

unsigned int CZipWrapper::Read(char* destination, unsigned int count)
{
    if (m_write) {
        KasoBeep(1000, 100);
        return 0;
    }
    if (!destination || !m_buffer)
        return 0;
    const unsigned int copied = std::min(count, ReadBytesLeft());
    std::memcpy(destination, m_buffer.get() + m_position, copied);
    m_position += copied;
    return copied;
}

unsigned int CZipWrapper::Read(std::string* text)
{
    if (text)
        ReadString(*text);
    return text ? static_cast<unsigned int>(text->size()) : 0;
}

unsigned int CZipWrapper::Read(std::wstring* text)
{
    if (text)
        ReadString(*text);
    return text ? static_cast<unsigned int>(text->size()) : 0;
}

bool CZipWrapper::ReadString(std::string& text)
{
    const unsigned int left = ReadBytesLeft();
    if (m_write || left == 0)
        return Take(1) != nullptr;
    const char* start = reinterpret_cast<const char*>(m_buffer.get() + m_position);
    const void* zero = std::memchr(start, 0, left);
    const unsigned int size = zero ? static_cast<unsigned int>(static_cast<const char*>(zero) - start) : left;
    if (!GuardAllocation(m_lastResult, [&] {
            text.append(start, size);
            return true;
        }, false)) {
        m_position = m_length;
        return false;
    }
    m_position += zero ? size + 1 : size;
    return zero != nullptr;
}

bool CZipWrapper::ReadString(std::wstring& text)
{
    text.clear();
    if (m_write || ReadBytesLeft() < 2)
        return Take(2) != nullptr;
    const unsigned char* start = m_buffer.get() + m_position;
    const unsigned int units = ReadBytesLeft() / 2;
    unsigned int size = 0;
    while (size < units && (start[2 * size] != 0 || start[2 * size + 1] != 0))
        ++size;
    if (!GuardAllocation(m_lastResult, [&] {
            text = KaUtf16LeToWide(start, 2 * size);
            return true;
        }, false)) {
        m_position = m_length;
        return false;
    }
    const bool terminated = size < units;
    m_position = terminated ? m_position + 2 * size + 2 : m_length;
    return terminated;
}

std::wstring CZipWrapper::ErrorMsg(int code)
{
    std::wstring message = L"   ";
    for (const ResultText& entry : kResultTexts) {
        if (entry.code == code)
            return message + entry.text;
    }
    return message;
}

const unsigned char* CZipWrapper::Refuse()
{
    if (m_write) {
        KasoBeep(1000, 100);
        return nullptr;
    }
    m_position = m_length;
    return nullptr;
}

void CZipWrapper::FreeBytes::operator()(unsigned char* bytes) const { std::free(bytes); }

bool CZipWrapper::Allocate(std::uint32_t size)
{
    FreeZipData();
    m_buffer.reset(AllocateBytes(size));
    if (!m_buffer)
        return false;
    m_length = size;
    m_position = 0;
    return true;
}

void CZipWrapper::RecordUnpackError(const std::wstring& itemName)
{
    // The item's result stays the last result when there is no room to record it.
    std::int32_t unrecorded = KaZipOk;
    GuardAllocation(unrecorded, [&] {
        m_unpackErrors.push_back({m_lastResult, itemName});
        return true;
    }, false);
}
