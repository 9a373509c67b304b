/*
 * Keeps the objects of a drawing and controls access to them. The constructor makes the four
 * symbol tables and, on request, the standard records; objects come in through addAcDbObject,
 * which gives each the next handle and leaves it open for write. An id joins the database's serial
 * and a handle, peekObject turns it back into an object, and openObject adds the rules on readers,
 * writers and erased objects. The free open functions at the end route an id to the database it
 * names.
 */
#include "cadhost/AcDbDatabase.h"

#include "cadhost/AcDbHostApplicationServices.h"
#include "cadhost/AcDbOpen.h"

#include <atomic>
#include <limits>

namespace {

// The first serial is 1, and the atomic increment keeps databases built on different threads from
// drawing the same one.
std::uint32_t NextSerial()
{
    static std::atomic<std::uint32_t> next{1};
    return next.fetch_add(1);
}

} // namespace

AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing, bool /*noDocument*/) : m_serial(NextSerial())
{
    // The tables come first because addRecord opens them by id; they take handles 0x20 to 0x23 in
    // this order.
    m_blockTable = makeTable(new AcDbBlockTable);
    m_layerTable = makeTable(new AcDbLayerTable);
    m_linetypeTable = makeTable(new AcDbLinetypeTable);
    m_textStyleTable = makeTable(new AcDbTextStyleTable);
    // Without the default drawing, the current layer, the text style and both layout ids stay
    // null.
    if (!buildDefaultDrawing)
        return;

    auto* modelSpace = new AcDbBlockTableRecord;
    modelSpace->setName(ACDB_MODEL_SPACE);
    m_modelSpace = addRecord(m_blockTable, modelSpace);
    auto* paperSpace = new AcDbBlockTableRecord;
    paperSpace->setName(ACDB_PAPER_SPACE);
    m_paperSpace = addRecord(m_blockTable, paperSpace);

    const struct {
        const wchar_t* name;
        const wchar_t* comments;
    } linetypes[] = {{L"ByBlock", L""}, {L"ByLayer", L""}, {L"Continuous", L"Solid line"}};
    for (const auto& lt : linetypes) {
        auto* record = new AcDbLinetypeTableRecord;
        record->setName(lt.name);
        record->setComments(lt.comments);
        addRecord(m_linetypeTable, record);
    }

    auto* layer0 = new AcDbLayerTableRecord;
    layer0->setName(L"0");
    // Found by name, so the linetype records must already be in their table.
    layer0->setLinetypeObjectId(continuousLinetype());
    m_clayer = addRecord(m_layerTable, layer0);

    auto* standard = new AcDbTextStyleTableRecord;
    standard->setName(L"Standard");
    m_textstyle = addRecord(m_textStyleTable, standard);
}

AcDbDatabase::~AcDbDatabase()
{
    // Keeps the host services from holding a pointer to a destroyed database; another working
    // database is left alone.
    auto* services = acdbHostApplicationServices();
    if (services->workingDatabase() == this)
        services->setWorkingDatabase(nullptr);
}

AcDbObjectId AcDbDatabase::makeTable(AcDbSymbolTable* table)
{
    AcDbObjectId id;
    addAcDbObject(id, table);
    // addAcDbObject leaves the table open for write; unless it is closed here, later opens would
    // fail with eWasOpenForWrite.
    table->close();
    return id;
}

AcDbObjectId AcDbDatabase::addRecord(AcDbObjectId tableId, AcDbSymbolTableRecord* record)
{
    AcDbSymbolTable* table = nullptr;
    AcDbObjectId id;
    if (acdbOpenObject(table, tableId, AcDb::kForWrite) == Acad::eOk) {
        // Once added, the record belongs to the database and is only closed; a refused one is
        // still ours to delete.
        if (table->add(id, record) == Acad::eOk)
            record->close();
        else
            delete record;
        table->close();
    } else {
        delete record;
    }
    return id;
}

AcDbObjectId AcDbDatabase::findRecord(AcDbObjectId tableId, const ACHAR* name) const
{
    // Peeking needs no open, so the lookup works even while a caller has the table open for write.
    const auto* table = AcDbSymbolTable::cast(peekObject(tableId));
    AcDbObjectId id;
    if (table)
        table->getAt(name, id);
    return id;
}

AcDbObjectId AcDbDatabase::byLayerLinetype() const
{
    return findRecord(m_linetypeTable, L"ByLayer");
}

AcDbObjectId AcDbDatabase::byBlockLinetype() const
{
    return findRecord(m_linetypeTable, L"ByBlock");
}

AcDbObjectId AcDbDatabase::continuousLinetype() const
{
    return findRecord(m_linetypeTable, L"Continuous");
}

template <typename Table>
Acad::ErrorStatus AcDbDatabase::openTable(Table*& table, AcDbObjectId id, AcDb::OpenMode mode)
{
    return acdbOpenObject(table, id, mode);
}

Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode)
{
    return openTable(table, m_blockTable, mode);
}

Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode)
{
    return openTable(table, m_layerTable, mode);
}

Acad::ErrorStatus AcDbDatabase::getLinetypeTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode)
{
    return openTable(table, m_linetypeTable, mode);
}

Acad::ErrorStatus AcDbDatabase::getTextStyleTable(AcDbTextStyleTable*& table, AcDb::OpenMode mode)
{
    return openTable(table, m_textStyleTable, mode);
}

Acad::ErrorStatus AcDbDatabase::setClayer(AcDbObjectId layer)
{
    // An id from another database peeks as null, so the current layer is one of this drawing that
    // was not erased when set.
    const auto* record = AcDbLayerTableRecord::cast(peekObject(layer));
    if (!record || record->isErased())
        return Acad::eInvalidInput;
    m_clayer = layer;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::setTextstyle(AcDbObjectId style)
{
    const auto* record = AcDbTextStyleTableRecord::cast(peekObject(style));
    if (!record || record->isErased())
        return Acad::eInvalidInput;
    m_textstyle = style;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::setTextsize(double size)
{
    // Written as a negation so that NaN, for which the comparison is false, is refused along with
    // zero and negatives.
    if (!(size > 0.0))
        return Acad::eInvalidInput;
    m_textsize = size;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::setInsunits(Adesk::Int16 units)
{
    if (units < 0 || units > 20)
        return Acad::eInvalidInput;
    m_insunits = units;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* object, AcDbObjectId owner)
{
    id = AcDbObjectId::kNull;
    if (!object)
        return Acad::eNullEntityPointer;
    if (object->m_database)
        return Acad::eAlreadyInDb;
    const AcDbObject* ownerObject = owner.isNull() ? nullptr : peekObject(owner);
    if (!owner.isNull() && !ownerObject)
        return Acad::eInvalidInput;
    // idOf leaves 32 bits for the handle; a larger one would run into the serial.
    if (m_nextHandle > std::numeric_limits<std::uint32_t>::max())
        return Acad::eOutOfMemory;
    // From here the database owns the object. The append and the handle increment must stay
    // paired, because objectAt finds an object at index handle minus kFirstHandle.
    m_objects.emplace_back(object);
    object->m_database = this;
    object->m_handle = AcDbHandle(m_nextHandle++);
    object->m_ownerHandle = ownerObject ? ownerObject->m_handle : AcDbHandle();
    object->m_state = AcDbObject::OpenState::Write;
    object->m_readers = 0;
    id = object->objectId();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& id, bool /*createIfNotFound*/,
                                                const AcDbHandle& handle) const
{
    id = AcDbObjectId::kNull;
    if (!objectAt(handle.value()))
        return Acad::eKeyNotFound;
    id = idOf(handle);
    return Acad::eOk;
}

AcDbObject* AcDbDatabase::objectAt(Adesk::UInt64 handle) const
{
    // The lower bound is tested first since the unsigned subtraction would wrap. Handle 0x22 gives
    // index 2.
    if (handle < kFirstHandle || handle - kFirstHandle >= m_objects.size())
        return nullptr;
    return m_objects[handle - kFirstHandle].get();
}

AcDbObject* AcDbDatabase::peekObject(AcDbObjectId id) const
{
    const auto value = static_cast<Adesk::UInt64>(id.asOldId());
    // With serial 1 and handle 0x20 the value is 0x100000020: the upper half is the serial, the
    // lower the handle. Comparing the serial also rejects an old id when a new database sits at a
    // destroyed one's address.
    if (id.database() != this || (value >> 32) != m_serial)
        return nullptr;
    return objectAt(value & 0xFFFFFFFFu);
}

Acad::ErrorStatus AcDbDatabase::openObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode, bool openErased)
{
    object = nullptr;
    if (id.isNull())
        return Acad::eNullObjectId;
    AcDbObject* found = peekObject(id);
    if (!found)
        return Acad::eKeyNotFound;
    if (found->m_erased && !openErased)
        return Acad::eWasErased;
    using State = AcDbObject::OpenState;
    // Many readers or one writer: after two opens for read m_readers is 2 and an open for write
    // gets eWasOpenForRead, while an object open for write refuses both modes.
    if (mode == AcDb::kForWrite) {
        if (found->m_state == State::Read)
            return Acad::eWasOpenForRead;
        if (found->m_state == State::Write)
            return Acad::eWasOpenForWrite;
        found->m_state = State::Write;
    } else {
        if (found->m_state == State::Write)
            return Acad::eWasOpenForWrite;
        found->m_state = State::Read;
        ++found->m_readers;
    }
    object = found;
    return Acad::eOk;
}

std::vector<AcDbObject*> AcDbDatabase::openObjects() const
{
    std::vector<AcDbObject*> open;
    for (const auto& object : m_objects)
        if (object->m_state != AcDbObject::OpenState::Closed)
            open.push_back(object.get());
    return open;
}

// Drops the writer or all readers at once, whatever the count; null and objects of other databases
// are ignored.
void AcDbDatabase::forceClose(AcDbObject* object)
{
    if (object && object->m_database == this) {
        object->m_state = AcDbObject::OpenState::Closed;
        object->m_readers = 0;
    }
}

AcDbHostApplicationServices* acdbHostApplicationServices()
{
    static AcDbHostApplicationServices services;
    return &services;
}

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode, bool openErased)
{
    object = nullptr;
    if (id.isNull())
        return Acad::eNullObjectId;
    if (!id.database())
        return Acad::eNoDatabase;
    return id.database()->openObject(object, id, mode, openErased);
}

Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& entity, AcDbObjectId id, AcDb::OpenMode mode, bool openErased)
{
    return acdbOpenObject(entity, id, mode, openErased);
}
