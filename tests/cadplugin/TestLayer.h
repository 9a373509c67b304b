#pragma once
// Adds a layer with the states given to a drawing, by the host's own means, for the tests.

#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLayerTableRecord.h"
#include "cadhost/AcDbSymbolTable.h"

#include <gtest/gtest.h>

inline AcDbObjectId AddTestLayer(AcDbDatabase* db, const wchar_t* name, bool off, bool frozen, bool locked)
{
    AcDbLayerTable* table = nullptr;
    EXPECT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    if (!table)
        return AcDbObjectId::kNull;
    auto* record = new AcDbLayerTableRecord;
    record->setName(name);
    record->setIsOff(off);
    record->setIsFrozen(frozen);
    record->setIsLocked(locked);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, record), Acad::eOk);
    record->close();
    table->close();
    return id;
}
