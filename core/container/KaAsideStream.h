#pragma once
// Output stream into a file written aside and renamed over its target once complete (see KaAsideFile).

#include "core/KasoExport.h"
#include "core/container/KaAsideFile.h"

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

    // Writes what is buffered and closes the file under its temporary name (see KaAsideFile::Finish);
    // false when anything written to the stream failed.
    bool Finish();
    // Writes what is buffered and renames the file over the target; false, leaving the target as it
    // was, when anything written to the stream failed.
    bool Commit();

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(KaAsideFile& file);

    protected:
        int_type overflow(int_type c) override;
        int sync() override;

    private:
        bool Drain();

        KaAsideFile& m_file;
        std::vector<char> m_data;
    };

    KaAsideFile m_file;
    Buffer m_buffer;
};
