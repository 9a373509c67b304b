#include "core/textio/KaReaderObject.h"

#include "core/textio/KaReader.h"
#include "core/textio/KaStreamParser.h"
#include "core/util/KaTextCodec.h"

#include <cstring>

void KaReaderObject::Unregister()
{
    // Only the registered copy reports its end; the caller's original never took part in a walk.
    if (m_reader && m_destroyed.IsSet())
        m_destroyed.Call(this);
    m_reader = nullptr;
}

int KaReaderObject::DoProcess()
{
    if (!m_reader)
        return 0;
    m_reader->GetParser().SkipNextParse(true);
    return m_reader->DoProcess(false);
}

KaReaderObject* KaReaderObject::RegisterObject(KaReaderObject& object)
{
    return m_reader ? m_reader->RegisterObject(object) : nullptr;
}

KaStreamParser KaReaderObject::GetStreamParser()
{
    return m_reader->GetStreamParser();
}

int KaReaderObject::IsKeyword(const char* keyword) const
{
    return keyword && std::strcmp(m_keyword, keyword) == 0 ? 1 : 0;
}

int KaReaderObject::KeywordFound()
{
    KaParser& parser = m_reader->GetParser();
    switch (m_type) {
    case KaReadLinkPair:
    case KaReadLink:
        m_link.Call(this);
        break;
    case KaReadInt: {
        const std::int32_t value = parser.GetTokenInt();
        if (m_isBool)
            *static_cast<bool*>(m_target) = value != 0;
        else
            *static_cast<std::int32_t*>(m_target) = value;
        break;
    }
    case KaReadDouble:
        *static_cast<double*>(m_target) = parser.GetTokenNumber();
        break;
    case KaReadString:
        *static_cast<std::string*>(m_target) = parser.GetTokenString();
        break;
    case KaReadWideString:
        *static_cast<std::wstring*>(m_target) = string2wstring(parser.GetTokenString());
        break;
    default:
        break;
    }
    return 1;
}
