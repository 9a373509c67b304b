#pragma once
// Output stream into a file written aside and renamed over its target once complete (see kaplat::AsideFile).

#include "core/KasoExport.h"
#include "core/container/KaSinkStreamBuffer.h"
#include "platform/AsideFile.h"

#include <ostream>
#include <string>

class KASO_API KaAsideStream : public std::ostream {
public:
    // The stream is bad from the start when the file cannot be created.
    explicit KaAsideStream(const std::string& target);
    KaAsideStream(const KaAsideStream&) = delete;
    KaAsideStream& operator=(const KaAsideStream&) = delete;
    ~KaAsideStream() override;

    // Writes what is buffered and closes the file under its temporary name (see kaplat::AsideFile::Finish);
    // false when anything written to the stream failed.
    bool Finish();
    // Writes what is buffered and renames the file over the target; false, leaving the target as it
    // was, when anything written to the stream failed.
    bool Commit();
    // What failed, in words (see kaplat::AsideFile::Error); empty while nothing did.
    const std::string& Error() const { return m_file.Error(); }
    // The file being written: which step failed and why, and whether it replaced the target.
    const kaplat::AsideFile& File() const { return m_file; }

private:
    kaplat::AsideFile m_file;
    KaSinkStreamBuffer m_buffer;
};
