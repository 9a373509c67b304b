#pragma once
// A block: its entities in the order they were added. "*Model_Space" holds the drawing; "*Model_Space"
// and "*Paper_Space" are layouts.

#include "cadhost/AcDbSymbolTableRecord.h"
#include "cadhost/AcGePoint3d.h"

#include <vector>

class AcDbBlockTableRecordIterator;
class AcDbEntity;

class CADHOST_API AcDbBlockTableRecord : public AcDbSymbolTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbBlockTableRecord)

    AcDbObject* clone() const override { return nullptr; }

    // Adds a new entity to the database as part of this block; the block must be open for write and the
    // entity must not be in a database yet. On success the database owns the entity, which stays open for
    // write for its creator to close. Missing layer, text height and text style get the database's
    // current values.
    Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity);
    Acad::ErrorStatus appendAcDbEntity(AcDbEntity* entity);
    // The caller deletes the iterator.
    Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;

    bool isLayout() const;
    AcGePoint3d origin() const { return m_origin; }
    Acad::ErrorStatus setOrigin(const AcGePoint3d& origin);
    // Ids of every entity ever added, erased ones included.
    const std::vector<AcDbObjectId>& entityIds() const { return m_entities; }

private:
    std::vector<AcDbObjectId> m_entities;
    AcGePoint3d m_origin;
};
