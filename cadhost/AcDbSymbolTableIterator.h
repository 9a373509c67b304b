/*
 * Steps through a list of record ids given at construction and opens the record it stands on. The
 * list is held by value, so records added to a table later do not join a walk already begun.
 */
#pragma once
// Walks the records of a symbol table in table order.

#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcadErrorStatus.h"
#include "cadhost/CadhostExport.h"
#include "cadhost/ObjectIdCursor.h"

#include <vector>

class AcDbSymbolTableRecord;

class CADHOST_API AcDbSymbolTableIterator {
public:
    AcDbSymbolTableIterator(std::vector<AcDbObjectId> records, bool atBeginning, bool skipDeleted);
    // Virtual so that a typed iterator can be deleted through a pointer to this base.
    virtual ~AcDbSymbolTableIterator() = default;
    AcDbSymbolTableIterator(const AcDbSymbolTableIterator&) = delete;
    AcDbSymbolTableIterator& operator=(const AcDbSymbolTableIterator&) = delete;

    void start(bool atBeginning = true);
    bool done() const;
    void step(bool forward = true);
    Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;
    // Opens the current record; close it when done.
    Acad::ErrorStatus getRecord(AcDbSymbolTableRecord*& record, AcDb::OpenMode mode, bool openErased = false) const;

private:
    std::vector<AcDbObjectId> m_records;
    cadhost::ObjectIdCursor m_cursor;
};
