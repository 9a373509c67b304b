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
    bool calls = false;
    for (KaReaderObject* object = m_objects.First(); object && !calls;
         object = static_cast<KaReaderObject*>(object->Next()))
        calls = object->m_destroyed.IsSet();
    if (!calls) {
        // Nothing to tell anyone: the whole list moves at once.
        for (KaReaderObject* object = m_objects.First(); object; object = static_cast<KaReaderObject*>(object->Next()))
            object->m_reader = nullptr;
        m_objects.MoveTo(&spare);
        return;
    }
    while (KaReaderObject* object = m_objects.SubtractFirst()) {
        object->Unregister();
        spare.Add(object);
    }
}

void KaReaderInstance::ReleaseObjectsAfter(KaReaderObject* last, TKaBaseListHeader<KaReaderObject>& spare)
{
    while (KaReaderObject* object = last ? static_cast<KaReaderObject*>(last->Next()) : m_objects.First()) {
        m_objects.Subtract(object);
        object->Unregister();
        spare.Add(object);
    }
}
