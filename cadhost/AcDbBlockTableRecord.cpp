/*
 * Adds entities to a block and walks them again. Appending checks the arguments, fills in missing
 * defaults from the database, lets the database take the entity with this block as owner, and then
 * records the new id. The iterator's methods, also defined here, work through one cursor over that
 * id list.
 */
#include "cadhost/AcDbBlockTableRecord.h"

#include "cadhost/AcDbBlockTableRecordIterator.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbOpen.h"
#include "cadhost/AcDbText.h"
#include "cadhost/NameFold.h"

ACRX_DEFINE_MEMBERS(AcDbBlockTableRecord, AcDbSymbolTableRecord)

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity)
{
    id = AcDbObjectId::kNull;
    if (!entity)
        return Acad::eNullEntityPointer;
    AcDbDatabase* db = database();
    if (!db)
        return Acad::eNoDatabase;
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    if (entity->isDatabaseResident())
        return Acad::eAlreadyInDb;
    if (db->failAppends())
        return Acad::eOutOfMemory;
    // A layer of another drawing counts as missing too, since its id cannot be resolved in this
    // database. The defaults go in only after the refusals above, so an entity turned away there
    // is unchanged.
    if (entity->m_layer.isNull() || entity->m_layer.database() != db)
        entity->m_layer = db->clayer();
    if (auto* text = AcDbText::cast(entity)) {
        // Zero counts as no height: with textsize at 0.25 a text of height 0 gets 0.25, while one
        // of height 3 keeps it.
        if (text->m_height <= 0.0)
            text->m_height = db->textsize();
        if (text->m_style.isNull())
            text->m_style = db->textstyle();
    }
    if (auto* mtext = AcDbMText::cast(entity)) {
        if (mtext->m_height <= 0.0)
            mtext->m_height = db->textsize();
        if (mtext->m_style.isNull())
            mtext->m_style = db->textstyle();
    }
    // Only a stored entity enters m_entities; on failure the entity still belongs to the caller.
    const Acad::ErrorStatus es = db->addAcDbObject(id, entity, objectId());
    if (es == Acad::eOk)
        m_entities.push_back(id);
    return es;
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* entity)
{
    AcDbObjectId id;
    return appendAcDbEntity(id, entity);
}

Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning,
                                                    bool skipDeleted) const
{
    iterator = new AcDbBlockTableRecordIterator(this, atBeginning, skipDeleted);
    return Acad::eOk;
}

bool AcDbBlockTableRecord::isLayout() const
{
    return cadhost::SameName(name(), ACDB_MODEL_SPACE) || cadhost::SameName(name(), ACDB_PAPER_SPACE);
}

Acad::ErrorStatus AcDbBlockTableRecord::setOrigin(const AcGePoint3d& origin)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_origin = origin;
    return Acad::eOk;
}

// Takes the address of the block's id list, so block must not be null and must outlive the
// iterator.
AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* block, bool atBeginning,
                                                           bool skipDeleted)
    : m_cursor(&block->entityIds(), skipDeleted)
{
    m_cursor.Start(atBeginning);
}

void AcDbBlockTableRecordIterator::start(bool atBeginning)
{
    m_cursor.Start(atBeginning);
}

bool AcDbBlockTableRecordIterator::done() const
{
    return m_cursor.Done();
}

void AcDbBlockTableRecordIterator::step(bool forward)
{
    m_cursor.Step(forward);
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& id) const
{
    // Written even at the end of the walk, so callers must go by the status and not by the id.
    id = m_cursor.Current();
    return done() ? Acad::eInvalidInput : Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& entity, AcDb::OpenMode mode,
                                                          bool openErased) const
{
    entity = nullptr;
    AcDbObjectId id;
    const Acad::ErrorStatus es = getEntityId(id);
    return es != Acad::eOk ? es : acdbOpenAcDbEntity(entity, id, mode, openErased);
}
