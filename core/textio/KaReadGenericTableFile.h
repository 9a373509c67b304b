#pragma once
// Reads a delimited text table into rows of text fields, for callers that interpret the columns.

#include "core/KasoExport.h"

#include <string>
#include <vector>

class KASO_API KaReadGenericTableFile {
public:
    using Row = std::vector<std::string>;

    KaReadGenericTableFile() = default;
    explicit KaReadGenericTableFile(const std::wstring& fileName);
    KaReadGenericTableFile(const KaReadGenericTableFile&) = default;
    KaReadGenericTableFile& operator=(const KaReadGenericTableFile&) = default;
    virtual ~KaReadGenericTableFile();

    // Splits every line at any of the delimiters, dropping empty fields and empty lines. A line with more
    // fields than allowed ends reading with an error row in German, English and French. False only when
    // the file cannot be opened.
    bool ReadFile(const std::wstring& fileName);

    const std::vector<Row>& GetRows() const { return m_rows; }
    std::size_t NumberLines() const { return m_rows.size(); }
    // The largest number of fields on one line.
    unsigned int MaxLineLen() const { return m_maxFields; }
    // True when the whole file was read.
    bool IsComplete() const { return m_complete; }

private:
    std::vector<Row> m_rows;
    std::string m_delimiters = " ;,\t";
    unsigned int m_maxFields = 0;
    unsigned int m_allowedFields = 10;
    bool m_complete = false;
};
