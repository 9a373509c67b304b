#pragma once
// Base of the symbol tables: records by name (compared without case) in the order they were added.

#include "cadhost/AcDbSymbolTableRecord.h"
#include "cadhost/SymbolNameIndex.h"

#include <string>
#include <vector>

class AcDbSymbolTableIterator;

class CADHOST_API AcDbSymbolTable : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbSymbolTable)

    AcDbObject* clone() const override { return nullptr; }

    bool has(const ACHAR* name) const;
    bool has(AcDbObjectId id) const;
    Acad::ErrorStatus getAt(const ACHAR* name, AcDbObjectId& id, bool getErased = false) const;
    Acad::ErrorStatus getAt(const ACHAR* name, AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                            bool openErased = false) const;
    // Adds a new record (the table open for write, a name not yet used); the record stays open for write.
    Acad::ErrorStatus add(AcDbObjectId& id, AcDbSymbolTableRecord* record);
    Acad::ErrorStatus add(AcDbSymbolTableRecord* record);
    // The caller deletes the iterator.
    Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;

    // The record ids in table order, erased ones included.
    std::vector<AcDbObjectId> recordIds() const;

protected:
    // Whether a record may join this table.
    virtual bool accepts(const AcDbSymbolTableRecord* record) const = 0;

private:
    friend class AcDbSymbolTableRecord;
    // Moves the record id from its old name to its new one in the look-up by name.
    void rename(AcDbObjectId id, const std::wstring& oldName, const ACHAR* newName);

    // Record ids in table order.
    std::vector<AcDbObjectId> m_records;
    // Positions in m_records by name, compared without case; a name has more than one only beside erased
    // records.
    cadhost::SymbolNameIndex m_byName;
};
