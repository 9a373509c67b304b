#include "core/textio/KaReaderInstance.h"

KaReaderInstance::KaReaderInstance(KaReader* reader)
    : m_reader(reader)
{
}

KaReaderInstance::KaReaderInstance(const KaReaderInstance& other) = default;

KaReaderInstance::~KaReaderInstance() = default;

void KaReaderInstance::SetReader(KaReader* reader)
{
    m_reader = reader;
    for (KaReaderObject* object = m_objects.First(); object; object = static_cast<KaReaderObject*>(object->Next()))
        object->m_reader = reader;
}

KaReaderObject* KaReaderInstance::Find(const char* keyword) const
{
    for (KaReaderObject* object = m_objects.First(); object; object = static_cast<KaReaderObject*>(object->Next())) {
        if (object->IsKeyword(keyword))
            return object;
    }
    return nullptr;
}
