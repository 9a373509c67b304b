#pragma once
// Walks the entities of a block in the order they were added; entities added meanwhile are met as well.

#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcadErrorStatus.h"
#include "cadhost/CadhostExport.h"
#include "cadhost/ObjectIdCursor.h"

class AcDbBlockTableRecord;
class AcDbEntity;

class CADHOST_API AcDbBlockTableRecordIterator {
public:
    AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* block, bool atBeginning, bool skipDeleted);
    AcDbBlockTableRecordIterator(const AcDbBlockTableRecordIterator&) = delete;
    AcDbBlockTableRecordIterator& operator=(const AcDbBlockTableRecordIterator&) = delete;

    void start(bool atBeginning = true);
    bool done() const;
    void step(bool forward = true);
    Acad::ErrorStatus getEntityId(AcDbObjectId& id) const;
    // Opens the current entity; close it when done.
    Acad::ErrorStatus getEntity(AcDbEntity*& entity, AcDb::OpenMode mode, bool openErased = false) const;

private:
    cadhost::ObjectIdCursor m_cursor;
};
