/*
 * Puts typed tables and iterators over the untyped symbol table classes. The base classes do the
 * look-up and the opening, and the templates cast the result back to the record class. Those casts
 * are unchecked at run time: they rest on accepts, the test for whether a record may join the
 * table. The run-time class of each instance comes from its own specialisation of desc.
 */
#pragma once
// A symbol table of one record class, with its typed look-up and iterator; the host's four tables are
// the instances below.

#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbLayerTableRecord.h"
#include "cadhost/AcDbLinetypeTableRecord.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableIterator.h"
#include "cadhost/AcDbTextStyleTableRecord.h"

template <typename Record>
class AcDbTypedSymbolTableIterator : public AcDbSymbolTableIterator {
public:
    using AcDbSymbolTableIterator::AcDbSymbolTableIterator;
    using AcDbSymbolTableIterator::getRecord;

    Acad::ErrorStatus getRecord(Record*& record, AcDb::OpenMode mode, bool openErased = false) const
    {
        // Starts as null, so a call that leaves it untouched yields a null record and not a stale
        // pointer.
        AcDbSymbolTableRecord* base = nullptr;
        // The type of base selects the inherited overload. Without the using declaration above,
        // the typed getRecord would hide it.
        const Acad::ErrorStatus es = getRecord(base, mode, openErased);
        record = static_cast<Record*>(base);
        return es;
    }
};

template <typename Record>
class AcDbTypedSymbolTable : public AcDbSymbolTable {
public:
    // Has no general body here; another record class needs its own specialisation, like the four
    // at the end.
    static AcRxClass* desc();
    AcRxClass* isA() const override { return desc(); }
    static AcDbTypedSymbolTable* cast(AcDbObject* object)
    {
        // Null and objects of another class both give null, so callers need only one check.
        return object && object->isKindOf(desc()) ? static_cast<AcDbTypedSymbolTable*>(object) : nullptr;
    }

    using AcDbSymbolTable::getAt;
    using AcDbSymbolTable::newIterator;

    Acad::ErrorStatus getAt(const ACHAR* name, Record*& record, AcDb::OpenMode mode, bool openErased = false) const
    {
        AcDbSymbolTableRecord* base = nullptr;
        const Acad::ErrorStatus es = AcDbSymbolTable::getAt(name, base, mode, openErased);
        record = static_cast<Record*>(base);
        return es;
    }
    Acad::ErrorStatus newIterator(AcDbTypedSymbolTableIterator<Record>*& iterator, bool atBeginning = true,
                                  bool skipDeleted = true) const
    {
        // recordIds() returns erased records too, so skipDeleted is passed on for the iterator to
        // apply. The caller owns the new iterator and deletes it.
        iterator = new AcDbTypedSymbolTableIterator<Record>(recordIds(), atBeginning, skipDeleted);
        return Acad::eOk;
    }

protected:
    // isKindOf also admits classes derived from Record, for which the static_casts above still
    // hold. The record must not be null.
    bool accepts(const AcDbSymbolTableRecord* record) const override { return record->isKindOf(Record::desc()); }
};

using AcDbBlockTable = AcDbTypedSymbolTable<AcDbBlockTableRecord>;
using AcDbLayerTable = AcDbTypedSymbolTable<AcDbLayerTableRecord>;
using AcDbLinetypeTable = AcDbTypedSymbolTable<AcDbLinetypeTableRecord>;
using AcDbTextStyleTable = AcDbTypedSymbolTable<AcDbTextStyleTableRecord>;
using AcDbBlockTableIterator = AcDbTypedSymbolTableIterator<AcDbBlockTableRecord>;
using AcDbLayerTableIterator = AcDbTypedSymbolTableIterator<AcDbLayerTableRecord>;
using AcDbLinetypeTableIterator = AcDbTypedSymbolTableIterator<AcDbLinetypeTableRecord>;
using AcDbTextStyleTableIterator = AcDbTypedSymbolTableIterator<AcDbTextStyleTableRecord>;

// The specialisations have to be declared before any use that would instantiate desc, or the
// program is ill-formed.
template <>
CADHOST_API AcRxClass* AcDbBlockTable::desc();
template <>
CADHOST_API AcRxClass* AcDbLayerTable::desc();
template <>
CADHOST_API AcRxClass* AcDbLinetypeTable::desc();
template <>
CADHOST_API AcRxClass* AcDbTextStyleTable::desc();

#define ACDB_MODEL_SPACE L"*Model_Space"
#define ACDB_PAPER_SPACE L"*Paper_Space"
