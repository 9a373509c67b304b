/*
 * Walks a borrowed id list by a signed index, in both directions. Start and Step set the index and
 * then let Skip pass over erased or missing objects, so that Current gives the id found there or
 * the null id once the index has left the list.
 */
#include "cadhost/ObjectIdCursor.h"

#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbObject.h"

namespace cadhost {

void ObjectIdCursor::Start(bool atBeginning)
{
    // An empty list walked from its end starts at -1, which Done takes as finished.
    m_index = atBeginning ? 0 : static_cast<std::ptrdiff_t>(m_ids->size()) - 1;
    Skip(atBeginning);
}

bool ObjectIdCursor::Done() const
{
    return m_index < 0 || m_index >= static_cast<std::ptrdiff_t>(m_ids->size());
}

void ObjectIdCursor::Step(bool forward)
{
    m_index += forward ? 1 : -1;
    Skip(forward);
}

AcDbObjectId ObjectIdCursor::Current() const
{
    return Done() ? AcDbObjectId::kNull : (*m_ids)[static_cast<std::size_t>(m_index)];
}

void ObjectIdCursor::Skip(bool forward)
{
    while (m_skipErased && !Done()) {
        const AcDbObjectId id = Current();
        const AcDbObject* object = id.database() ? id.database()->peekObject(id) : nullptr;
        if (object && !object->isErased())
            return;
        m_index += forward ? 1 : -1;
    }
}

} // namespace cadhost
