#pragma once
// The records of a project file that this program does not know (written by a newer program, say): taken
// while the file is read and written back as they stood, so that saving loses none of them.

#include "core/objects/LinkHdl.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class KaReader;

class CVemoUnknownRecords : public LinkHdl {
public:
    struct Record {
        std::string keyword;
        // The keyword and its value or block, tokens separated by blanks; comments are not kept.
        std::string text;
        // Where the keyword stood.
        std::size_t line = 0;
    };

    // Makes the reader hand every unknown keyword to this object instead of skipping it.
    void Attach(KaReader& reader);

    const std::vector<Record>& GetRecords() const { return m_records; }
    bool IsEmpty() const { return m_records.empty(); }
    void Clear() { m_records.clear(); }

    // One record per line, in the order they were read.
    std::ostream& Write(std::ostream& os) const;

private:
    // Unknown-token handler: the reader's current token is the keyword; takes the keyword's value or block
    // and leaves the token after it to the reader. A record that ends with the file is not kept.
    std::int32_t Keep(void* reader);

    std::vector<Record> m_records;
};
