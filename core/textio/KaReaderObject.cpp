#include "core/textio/KaReaderObject.h"

#include "core/textio/KaReader.h"
#include "core/textio/KaStreamParser.h"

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
