#pragma once
// Reads a block text with the given keyword objects registered at its top level.

#include "core/textio/KaParserStatus.h"
#include "core/textio/KaReader.h"
#include "core/textio/KaReaderError.h"
#include "core/textio/KaReaderObject.h"
#include "tests/core/textio/TextFile.h"

#include <initializer_list>
#include <string>
#include <vector>

// The parser status codes of the errors the reader met, in order.
inline std::vector<eKaParserStatus> ReadWithKeywords(const std::string& text,
                                                     std::initializer_list<KaReaderObject*> keywords)
{
    const TextFile file(text);
    KaReader reader(file.WidePath());
    for (KaReaderObject* keyword : keywords)
        reader.RegisterObject(*keyword);
    reader.DoProcess(true);
    std::vector<eKaParserStatus> errors;
    for (const KaReaderError* e = reader.GetReaderErrorList()->First(); e; e = e->NextConst())
        errors.push_back(e->GetStatusCode());
    return errors;
}
