#include "core/container/KaZipArchiveWriter.h"

#include "core/util/KaTextCodec.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

// The growing byte array that minizip writes the archive into.
struct KaZipArchiveWriter::Memory {
    std::vector<unsigned char> bytes;
    std::uint64_t position = 0;
    std::uint64_t maxSize = 0;
    bool full = false;
    bool outOfMemory = false;
};

namespace {

using Memory = KaZipArchiveWriter::Memory;

voidpf OpenMemory(voidpf opaque, const void*, int) { return opaque; }

uLong ReadMemory(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto* memory = static_cast<Memory*>(stream);
    if (memory->position >= memory->bytes.size())
        return 0;
    const auto count = static_cast<uLong>(std::min<std::uint64_t>(size, memory->bytes.size() - memory->position));
    std::memcpy(buffer, memory->bytes.data() + memory->position, count);
    memory->position += count;
    return count;
}

uLong WriteMemory(voidpf, voidpf stream, const void* buffer, uLong size)
{
    auto* memory = static_cast<Memory*>(stream);
    if (size > memory->maxSize || memory->position > memory->maxSize - size) {
        memory->full = true;
        return 0;
    }
    const std::uint64_t end = memory->position + size;
    // No exception may leave this function: minizip, which calls it, is C.
    try {
        if (end > memory->bytes.size())
            memory->bytes.resize(end);
    } catch (const std::bad_alloc&) {
        memory->outOfMemory = true;
        return 0;
    }
    std::memcpy(memory->bytes.data() + memory->position, buffer, size);
    memory->position = end;
    return size;
}

ZPOS64_T TellMemory(voidpf, voidpf stream) { return static_cast<Memory*>(stream)->position; }

long SeekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* memory = static_cast<Memory*>(stream);
    std::uint64_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = memory->position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = memory->bytes.size();
    else if (origin != ZLIB_FILEFUNC_SEEK_SET)
        return -1;
    if (offset > memory->maxSize || base > memory->maxSize - offset)
        return -1;
    memory->position = base + offset;
    return 0;
}

int CloseMemory(voidpf, voidpf) { return 0; }

int ErrorMemory(voidpf, voidpf stream)
{
    const auto* memory = static_cast<Memory*>(stream);
    return memory->full || memory->outOfMemory ? 1 : 0;
}

// General-purpose flag bit 11: the item name is UTF-8.
constexpr uLong kUtf8Names = 1u << 11;
// Made on Unix by a ZIP 2.0 writer, so that readers take the names as they are rather than as an old DOS
// code page; items are plain files readable by everyone.
constexpr uLong kMadeByUnix = (3u << 8) | 20u;
constexpr uLong kRegularFileMode = 0100644u;
constexpr int kDefaultMemLevel = 8;

zip_fileinfo ItemInfoNow()
{
    zip_fileinfo info{};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    info.external_fa = kRegularFileMode << 16;
    return info;
}


} // namespace

KaZipArchiveWriter::KaZipArchiveWriter(std::uint64_t maxSize) : m_memory(std::make_unique<Memory>())
{
    m_memory->maxSize = maxSize;
    zlib_filefunc64_def functions{};
    functions.zopen64_file = OpenMemory;
    functions.zread_file = ReadMemory;
    functions.zwrite_file = WriteMemory;
    functions.ztell64_file = TellMemory;
    functions.zseek64_file = SeekMemory;
    functions.zclose_file = CloseMemory;
    functions.zerror_file = ErrorMemory;
    functions.opaque = m_memory.get();
    m_zip = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &functions);
    if (!m_zip)
        m_state = KaZipNoAlloc;
}

KaZipArchiveWriter::~KaZipArchiveWriter()
{
    if (m_zip)
        zipClose(m_zip, nullptr);
}

eKaZipResult KaZipArchiveWriter::Add(const std::wstring& name, const void* data, std::uint32_t size)
{
    if (!data && size > 0)
        return KaZipArgs;
    const eKaZipResult begun = Begin(name);
    if (begun != KaZipOk)
        return begun;
    return End(Put(data, size));
}

eKaZipResult KaZipArchiveWriter::AddFile(const std::wstring& name, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return KaZipNoFile;
    eKaZipResult result = Begin(name);
    if (result == KaZipOk) {
        std::vector<unsigned char> chunk(1 << 16);
        std::size_t count;
        while (result == KaZipOk && (count = std::fread(chunk.data(), 1, chunk.size(), file)) > 0)
            result = Put(chunk.data(), static_cast<std::uint32_t>(count));
        if (result == KaZipOk && std::ferror(file))
            result = KaZipRead;
        result = End(result);
    }
    std::fclose(file);
    return result;
}

eKaZipResult KaZipArchiveWriter::Finish()
{
    if (!m_zip)
        return m_state == KaZipOk ? KaZipEnded : m_state;
    const int closed = zipClose(m_zip, nullptr);
    m_zip = nullptr;
    if (closed != ZIP_OK || m_memory->full || m_memory->outOfMemory)
        Fail(closed);
    if (m_state != KaZipOk)
        return m_state;
    m_state = KaZipEnded;
    return KaZipOk;
}

const std::vector<unsigned char>& KaZipArchiveWriter::GetMemory() const { return m_memory->bytes; }

eKaZipResult KaZipArchiveWriter::Begin(const std::wstring& name)
{
    if (!m_zip)
        return m_state == KaZipOk ? KaZipEnded : m_state;
    if (m_state != KaZipOk)
        return m_state;
    const std::string utf8 = wstring2string(name);
    const zip_fileinfo info = ItemInfoNow();
    const int opened = zipOpenNewFileInZip4_64(m_zip, utf8.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                               Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, kDefaultMemLevel,
                                               Z_DEFAULT_STRATEGY, nullptr, 0, kMadeByUnix, kUtf8Names, 0);
    return opened == ZIP_OK ? KaZipOk : Fail(opened);
}

eKaZipResult KaZipArchiveWriter::Put(const void* data, std::uint32_t size)
{
    const int written = size > 0 ? zipWriteInFileInZip(m_zip, data, size) : ZIP_OK;
    return written == ZIP_OK ? KaZipOk : Fail(written);
}

eKaZipResult KaZipArchiveWriter::End(eKaZipResult result)
{
    const int closed = zipCloseFileInZip(m_zip);
    if (result != KaZipOk) {
        if (m_state == KaZipOk)
            m_state = result;
        return result;
    }
    return closed == ZIP_OK ? KaZipOk : Fail(closed);
}

eKaZipResult KaZipArchiveWriter::Fail(int zipError)
{
    if (m_state == KaZipOk) {
        if (m_memory->outOfMemory)
            m_state = KaZipNoAlloc;
        else if (m_memory->full)
            m_state = KaZipMemorySize;
        else if (zipError == ZIP_PARAMERROR)
            m_state = KaZipArgs;
        else if (zipError == ZIP_INTERNALERROR)
            m_state = KaZipFlate;
        else
            m_state = KaZipWrite;
    }
    return m_state;
}
