#pragma once
// A file written under a temporary name beside its target and renamed over the target once complete, so
// the target is either the old file or the whole new one.

#include "core/KasoExport.h"

#include <cstddef>
#include <string>

class KASO_API KaAsideFile {
public:
    // Creates the temporary file; IsOpen tells whether that worked.
    explicit KaAsideFile(const std::string& target);
    // Removes the temporary file unless it was committed.
    ~KaAsideFile();
    KaAsideFile(const KaAsideFile&) = delete;
    KaAsideFile& operator=(const KaAsideFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // False once any write failed.
    bool Write(const void* data, std::size_t size);
    // Flushes the file to the disk and renames it over the target; false, leaving the target as it was,
    // when any step failed.
    bool Commit();

private:
    void Discard();

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    bool m_failed = false;
};
