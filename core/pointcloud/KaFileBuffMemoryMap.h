#pragma once
// Sequential reader of a whole file through a read-only memory-mapped view; where the file cannot be
// mapped it reads the open file instead. One thread uses it.

#include "core/KasoExport.h"
#include "core/files/KaMemoryMap.h"

#include <cstddef>
#include <cstdint>
#include <string>

class KASO_API KaFileBuffMemoryMap {
public:
    enum eState : std::int32_t {
        Ready = 0,
        OpenFailed = 1,
        Empty = 2,
    };

    // Opens and maps the file (a case-insensitive match in its folder when the name does not exist). A
    // mapping that fails is logged ("KaFileBuff: Memory Map Error", level 1) and the file is read
    // instead. Without map the file is read, which suits a text read once from front to back. Only a
    // regular file is opened: a folder, pipe, socket or device fails at once, without waiting for a writer.
    explicit KaFileBuffMemoryMap(const std::wstring& path, bool map = true);
    ~KaFileBuffMemoryMap();
    KaFileBuffMemoryMap(const KaFileBuffMemoryMap&) = delete;
    KaFileBuffMemoryMap& operator=(const KaFileBuffMemoryMap&) = delete;

    eState GetState() const { return m_state; }
    // errno of the failed open, else 0 (EISDIR for a folder, EINVAL for another path that is no file).
    int GetOpenError() const { return m_openError; }
    // Why the open failed: the system's text, or what the path names instead of a file.
    std::string GetOpenProblem() const;
    const std::wstring& GetPath() const { return m_path; }
    std::uint64_t GetFileSize() const { return m_size; }
    // Seconds since 1970.
    std::int64_t GetLastWriteTime() const { return m_lastWrite; }
    // Bytes before the cursor.
    std::uint64_t Tell() const { return m_position; }
    std::uint64_t Remaining() const { return m_size - m_position; }
    // The whole mapped file, or null when it is read without a view.
    const unsigned char* View() const { return m_view; }

    // The next n bytes into target and true; false, target unchanged and the cursor at the end when fewer
    // bytes are left or the file cannot be read.
    bool Read(void* target, std::size_t n);
    // Up to n bytes into target; the number read, 0 at the end or when the file cannot be read.
    std::size_t ReadSome(void* target, std::size_t n);
    // Moves the cursor n bytes on; false, the cursor at the end, when fewer are left.
    bool Skip(std::uint64_t n);
    // Puts the cursor at the position; false, the cursor at the end, beyond the end.
    bool Seek(std::uint64_t position);

    // Unmaps the view and closes the file; the buffer is then empty.
    void Close();

private:
    std::wstring m_path;
    KaMemoryMap m_map;
    // The open file while it is read without a view.
    int m_fd = -1;
    const unsigned char* m_view = nullptr;
    std::uint64_t m_size = 0;
    std::uint64_t m_position = 0;
    std::int64_t m_lastWrite = 0;
    eState m_state = OpenFailed;
    int m_openError = 0;
    // What the path names when it is no regular file, else null.
    const char* m_notAFile = nullptr;
};
