#pragma once
// Output stream into a file written aside and renamed over its target once complete (see kaplat::AsideFile).

#include "core/KasoExport.h"
#include "platform/AsideFile.h"

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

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

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(kaplat::AsideFile& file);

    protected:
        int_type overflow(int_type c) override;
        int sync() override;

    private:
        bool Drain();

        kaplat::AsideFile& m_file;
        std::vector<char> m_data;
    };

    kaplat::AsideFile m_file;
    Buffer m_buffer;
};
