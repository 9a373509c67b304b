#pragma once
// One nesting level of the block text reader: the keywords registered for it.

#include "core/KasoExport.h"
#include "core/objects/KaListnode.h"
#include "core/objects/TKaBaseListHeader.h"
#include "core/textio/KaReaderObject.h"

class KaReader;

class KASO_API KaReaderInstance : public KaListnode {
public:
    explicit KaReaderInstance(KaReader* reader);
    KaReaderInstance(const KaReaderInstance& other);
    ~KaReaderInstance() override;

    TKaBaseListHeader<KaReaderObject>& GetObjects() { return m_objects; }
    KaReader* GetReader() const { return m_reader; }
    void SetReader(KaReader* reader);

    // The first object registered with keyword, or null.
    KaReaderObject* Find(const char* keyword) const
    {
        if (!keyword)
            return nullptr;
        for (KaReaderObject* object = m_objects.First(); object;
             object = static_cast<KaReaderObject*>(object->Next())) {
            const char* a = object->m_keyword;
            const char* b = keyword;
            if (*a != *b)
                continue;
            while (*a && *a == *b) {
                ++a;
                ++b;
            }
            if (*a == *b)
                return object;
        }
        return nullptr;
    }
    // Unregisters the objects in the order they were registered and hands them to spare, for reuse.
    void ReleaseObjects(TKaBaseListHeader<KaReaderObject>& spare);
    // The same for the objects registered after last (all of them for null).
    void ReleaseObjectsAfter(KaReaderObject* last, TKaBaseListHeader<KaReaderObject>& spare);

private:
    TKaBaseListHeader<KaReaderObject> m_objects;
    KaReader* m_reader;
};
