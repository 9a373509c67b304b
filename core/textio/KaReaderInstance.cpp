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

void KaReaderInstance::ReleaseObjects(TKaBaseListHeader<KaReaderObject>& spare)
{
    while (KaReaderObject* object = m_objects.SubtractFirst()) {
        object->Unregister();
        spare.Add(object);
    }
}

KaReaderObject* KaReaderInstance::Find(const char* keyword) const
{
    for (KaReaderObject* object = m_objects.First(); object; object = static_cast<KaReaderObject*>(object->Next())) {
        if (object->IsKeyword(keyword))
            return object;
    }
    return nullptr;
}
