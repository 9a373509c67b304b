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
    // Flushes the file to the disk and closes it, still under its temporary name; false, and the file
    // removed, when anything written failed. Lets several files be complete before any of them replaces
    // its target.
    bool Finish();
    // Finishes the file unless that was done, then renames it over the target; false, leaving the target as
    // it was, when any step failed.
    bool Commit();

private:
    void Discard();

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    bool m_failed = false;
    // Closed and complete, waiting for the rename.
    bool m_finished = false;
};
