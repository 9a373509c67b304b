#pragma once
// Reads a block text file in which one keyword's value is read by a function, as a project or photo file
// holds a region or polygon.

#include "core/objects/Link.h"
#include "core/objects/LinkHdl.h"
#include "core/textio/KaParser.h"
#include "core/textio/KaReader.h"
#include "core/textio/KaReaderObject.h"

#include "tests/core/textio/TextFile.h"

#include <functional>
#include <string>
#include <utility>

class KeywordText : public LinkHdl {
public:
    using Value = std::function<void(KaReaderObject*)>;

    // blockValue: the value is a brace block, which the function reads up to its closing brace; otherwise
    // the value ends with its last token and the next token is the next keyword.
    KeywordText(Value value, bool blockValue) : m_value(std::move(value)), m_blockValue(blockValue) {}

    // The number of errors the reader noted.
    int Read(const char* keyword, const std::string& text)
    {
        const TextFile file(text);
        KaReader reader(file.WidePath());
        KaReaderObject object(keyword, Link(this, &KeywordText::ReadValue));
        reader.RegisterObject(object);
        reader.DoProcess(true);
        return reader.GetReadErrorCount();
    }

private:
    std::int32_t ReadValue(void* argument)
    {
        auto* object = static_cast<KaReaderObject*>(argument);
        m_value(object);
        if (!m_blockValue)
            object->GetReader()->GetParser().SkipNextParse(true);
        return 1;
    }

    Value m_value;
    bool m_blockValue;
};
