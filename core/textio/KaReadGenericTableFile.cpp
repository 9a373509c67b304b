#include "core/textio/KaReadGenericTableFile.h"

#include "core/util/KaFileAccess.h"
#include "core/util/KaString.h"
#include "core/util/KaStringPrintf.h"

#include <algorithm>
#include <fstream>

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
        Row fields = StringSplit(line, m_delimiters);
        fields.erase(std::remove(fields.begin(), fields.end(), std::string()), fields.end());
        if (fields.empty())
            continue;
        const auto count = static_cast<unsigned int>(fields.size());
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
