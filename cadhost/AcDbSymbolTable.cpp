/*
 * Keeps named records in the order they were added and finds them through a hash index that leads
 * from a name to a position in that list. The table holds only ids; the record objects belong to
 * the database. Adding and renaming must keep list, index and record names in step, which is why
 * setName on a record calls back into its table. Iterators walk a copy of the id list.
 */
#include "cadhost/AcDbSymbolTable.h"

#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbOpen.h"
#include "cadhost/AcDbSymbolTableIterator.h"
#include "cadhost/NameFold.h"

ACRX_DEFINE_MEMBERS(AcDbSymbolTable, AcDbObject)
ACRX_DEFINE_MEMBERS(AcDbSymbolTableRecord, AcDbObject)

template <>
AcRxClass* AcDbBlockTable::desc()
{
    // Each table class needs a descriptor of its own, with AcDbSymbolTable as parent, because
    // class tests compare descriptor addresses.
    static AcRxClass rxClass(L"AcDbBlockTable", AcDbSymbolTable::desc());
    return &rxClass;
}
template <>
AcRxClass* AcDbLayerTable::desc()
{
    static AcRxClass rxClass(L"AcDbLayerTable", AcDbSymbolTable::desc());
    return &rxClass;
}
template <>
AcRxClass* AcDbLinetypeTable::desc()
{
    static AcRxClass rxClass(L"AcDbLinetypeTable", AcDbSymbolTable::desc());
    return &rxClass;
}
template <>
AcRxClass* AcDbTextStyleTable::desc()
{
    static AcRxClass rxClass(L"AcDbTextStyleTable", AcDbSymbolTable::desc());
    return &rxClass;
}

bool AcDbSymbolTable::has(const ACHAR* name) const
{
    AcDbObjectId id;
    return getAt(name, id) == Acad::eOk;
}

bool AcDbSymbolTable::has(AcDbObjectId id) const
{
    // Only add makes a record owned by its table.
    const AcDbObject* record = database() && !id.isNull() ? database()->peekObject(id) : nullptr;
    // An object with another owner, or one that is not a symbol table record, does not count.
    return record && record->ownerId() == objectId() && AcDbSymbolTableRecord::cast(record);
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* name, AcDbObjectId& id, bool getErased) const
{
    id = AcDbObjectId::kNull;
    if (!name)
        return Acad::eInvalidInput;
    // The first record of the name in table order.
    std::size_t found = m_records.size();
    // Different names can share a hash, so the name of each candidate is compared as well. The
    // lowest matching position wins whatever the order of the visit: with matches at 4 and 1,
    // found ends as 1. The list's size stands for "not found".
    m_byName.ForEach(cadhost::NameHash(name), [&](std::size_t position) {
        if (position >= found)
            return;
        const AcDbObject* object = database() ? database()->peekObject(m_records[position]) : nullptr;
        const auto* record = AcDbSymbolTableRecord::cast(object);
        if (!record || !cadhost::SameName(record->name(), name) || (record->isErased() && !getErased))
            return;
        found = position;
    });
    if (found == m_records.size())
        return Acad::eKeyNotFound;
    id = m_records[found];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* name, AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                                         bool openErased) const
{
    record = nullptr;
    AcDbObjectId id;
    const Acad::ErrorStatus es = getAt(name, id, openErased);
    if (es != Acad::eOk)
        return es;
    // On eOk the record is open in the given mode, and the caller ends that with close().
    return acdbOpenObject(record, id, mode, openErased);
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& id, AcDbSymbolTableRecord* record)
{
    id = AcDbObjectId::kNull;
    if (!record)
        return Acad::eNullEntityPointer;
    if (!database())
        return Acad::eNoDatabase;
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    // The refusals all come before the database is involved, so after one of them the caller still
    // owns the record.
    if (!accepts(record))
        return Acad::eIllegalEntityType;
    if (record->name().empty())
        return Acad::eInvalidInput;
    if (has(record->name().c_str()))
        return Acad::eDuplicateKey;
    const Acad::ErrorStatus es = database()->addAcDbObject(id, record, objectId());
    if (es == Acad::eOk) {
        // The size before push_back is the new record's position: with two records listed, the
        // third gets 2. Appending first would make the index point one too far.
        m_byName.Add(cadhost::NameHash(record->name()), m_records.size());
        m_records.push_back(id);
    }
    return es;
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* record)
{
    AcDbObjectId id;
    return add(id, record);
}

Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning,
                                               bool skipDeleted) const
{
    // The iterator gets its own copy of the ids, so records added later are not visited. The
    // caller has to delete it.
    iterator = new AcDbSymbolTableIterator(recordIds(), atBeginning, skipDeleted);
    return Acad::eOk;
}

std::vector<AcDbObjectId> AcDbSymbolTable::recordIds() const
{
    return m_records;
}

void AcDbSymbolTable::rename(AcDbObjectId id, const std::wstring& oldName, const ACHAR* newName)
{
    // The entry is still filed under the hash of the old name.
    const std::size_t oldHash = cadhost::NameHash(oldName);
    std::size_t position = m_records.size();
    m_byName.ForEach(oldHash, [&](std::size_t at) {
        // Compared by id, since other records may be filed under the same hash.
        if (m_records[at] == id)
            position = at;
    });
    if (position == m_records.size())
        return;
    m_byName.Remove(oldHash, position);
    // The position stays the same, so a rename does not change the table order.
    m_byName.Add(cadhost::NameHash(newName), position);
}

Acad::ErrorStatus AcDbSymbolTableRecord::getName(const ACHAR*& name) const
{
    // Points into the record's own string, so it must not be used after the name changes or the
    // record is gone.
    name = m_name.c_str();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const ACHAR* name)
{
    if (!name || !*name)
        return Acad::eInvalidInput;
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    // A record outside a database has no table to keep in step; add checks and files its name
    // later.
    if (database()) {
        auto* table = AcDbSymbolTable::cast(database()->peekObject(ownerId()));
        if (table) {
            AcDbObjectId other;
            // Erased records are searched too. Finding this record itself is no clash, so its
            // present name can be set again.
            if (table->getAt(name, other, true) == Acad::eOk && other != objectId())
                return Acad::eDuplicateKey;
            // Must run before the assignment below: the old name is passed as a reference to
            // m_name, and the index entry can only be found by its hash.
            table->rename(objectId(), m_name, name);
        }
    }
    m_name = name;
    return Acad::eOk;
}

// The cursor gets the address of the member, not of the parameter, which has been moved from, so
// the ids live as long as the iterator.
AcDbSymbolTableIterator::AcDbSymbolTableIterator(std::vector<AcDbObjectId> records, bool atBeginning,
                                                 bool skipDeleted)
    : m_records(std::move(records)), m_cursor(&m_records, skipDeleted)
{
    m_cursor.Start(atBeginning);
}

void AcDbSymbolTableIterator::start(bool atBeginning)
{
    m_cursor.Start(atBeginning);
}

bool AcDbSymbolTableIterator::done() const
{
    return m_cursor.Done();
}

void AcDbSymbolTableIterator::step(bool forward)
{
    m_cursor.Step(forward);
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecordId(AcDbObjectId& id) const
{
    id = m_cursor.Current();
    // Once the iterator is past its last record the call fails, so test the status before using
    // the id.
    return done() ? Acad::eInvalidInput : Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecord(AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                                                     bool openErased) const
{
    record = nullptr;
    AcDbObjectId id;
    const Acad::ErrorStatus es = getRecordId(id);
    // An erased record fails with eWasErased unless openErased is set, even if the iterator was
    // made to visit erased ones.
    return es != Acad::eOk ? es : acdbOpenObject(record, id, mode, openErased);
}
