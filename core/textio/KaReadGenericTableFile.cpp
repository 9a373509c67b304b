#include "core/textio/KaReadGenericTableFile.h"

#include "core/textio/KaTextPieces.h"
#include "core/util/KaFileAccess.h"
#include "core/util/KaStringPrintf.h"

#include <algorithm>
#include <fstream>
#include <string_view>

KaReadGenericTableFile::KaReadGenericTableFile(const std::wstring& fileName)
{
    ReadFile(fileName);
}

KaReadGenericTableFile::~KaReadGenericTableFile() = default;

bool KaReadGenericTableFile::ReadFile(const std::wstring& fileName)
{
    std::ifstream file(KaResolvePathNoCase(fileName));
    if (!file)
        return false;
    m_rows.clear();
    m_maxFields = 0;
    m_complete = false;

    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Empty fields are dropped, and fields beyond the most a row may hold only counted.
        Row fields;
        unsigned int count = 0;
        KaTextPieces pieces(line, m_delimiters, true);
        for (std::string_view piece; pieces.Next(piece); ++count)
            if (count < m_allowedFields)
                fields.emplace_back(piece);
        if (count == 0)
            continue;
        if (count > m_allowedFields) {
            m_rows.push_back({"Fehlerhafte oder ung\xC3\xBCltige Datei", "Incorrect or invalid file",
                              "Fichier incorrect ou invalide", StringPrintf("%u (max %u)", count, m_allowedFields)});
            return true;
        }
        m_maxFields = std::max(m_maxFields, count);
        m_rows.push_back(std::move(fields));
    }
    m_complete = !file.bad();
    return true;
}
