#pragma once
// One drawing in memory: owns its objects, holds the symbol tables (blocks with "*Model_Space" and
// "*Paper_Space", layers with "0", linetypes "ByBlock", "ByLayer" and "Continuous", text styles with
// "Standard") and the drawing variables the plug-in reads.

#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcDbTypedSymbolTable.h"
#include "cadhost/AcadErrorStatus.h"
#include "cadhost/CadhostExport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class AcDbObject;

class CADHOST_API AcDbDatabase {
public:
    // With buildDefaultDrawing false the tables exist but hold no records (for a reader to fill).
    explicit AcDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
    ~AcDbDatabase();
    AcDbDatabase(const AcDbDatabase&) = delete;
    AcDbDatabase& operator=(const AcDbDatabase&) = delete;

    Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode);
    Acad::ErrorStatus getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode);
    Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode);
    Acad::ErrorStatus getTextStyleTable(AcDbTextStyleTable*& table, AcDb::OpenMode mode);
    AcDbObjectId blockTableId() const { return m_blockTable; }
    AcDbObjectId layerTableId() const { return m_layerTable; }
    AcDbObjectId linetypeTableId() const { return m_linetypeTable; }
    AcDbObjectId textStyleTableId() const { return m_textStyleTable; }

    // Drawing variables: current layer (CLAYER), text style (TEXTSTYLE), text height (TEXTSIZE, drawing
    // units, 0.25 at first) and unit (INSUNITS, 6 metres at first).
    AcDbObjectId clayer() const { return m_clayer; }
    Acad::ErrorStatus setClayer(AcDbObjectId layer);
    AcDbObjectId textstyle() const { return m_textstyle; }
    Acad::ErrorStatus setTextstyle(AcDbObjectId style);
    double textsize() const { return m_textsize; }
    Acad::ErrorStatus setTextsize(double size);
    Adesk::Int16 insunits() const { return m_insunits; }
    Acad::ErrorStatus setInsunits(Adesk::Int16 units);
    // The next handle to be given.
    AcDbHandle handseed() const { return AcDbHandle(m_nextHandle); }

    // Adds a new object owned by owner, an object of this database (null: the database itself).
    Acad::ErrorStatus addAcDbObject(AcDbObjectId& id, AcDbObject* object, AcDbObjectId owner = AcDbObjectId::kNull);
    // The id of the object with that handle; eKeyNotFound when there is none.
    Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound, const AcDbHandle& handle) const;

    // Opens an object of this database (see AcDbObject for the rules).
    Acad::ErrorStatus openObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode, bool openErased);
    // The object without opening it, or null; for the host's own inspection.
    AcDbObject* peekObject(AcDbObjectId id) const;
    // The id of the object with that handle, whether it exists or not.
    AcDbObjectId idOf(AcDbHandle handle) const
    {
        return AcDbObjectId(const_cast<AcDbDatabase*>(this), (Adesk::UInt64{m_serial} << 32) | handle.value());
    }
    AcDbObjectId modelSpaceId() const { return m_modelSpace; }
    AcDbObjectId paperSpaceId() const { return m_paperSpace; }
    // Ids of the standard linetypes, null in a database built without the default drawing.
    AcDbObjectId byLayerLinetype() const;
    AcDbObjectId byBlockLinetype() const;
    AcDbObjectId continuousLinetype() const;

    // Objects now open, in the order they were made.
    std::vector<AcDbObject*> openObjects() const;
    // Ends every open of the object.
    void forceClose(AcDbObject* object);
    // While set, appending entities to a block fails with eOutOfMemory (to test callers' failure paths).
    void setFailAppends(bool fail) { m_failAppends = fail; }
    bool failAppends() const { return m_failAppends; }

private:
    AcDbObjectId makeTable(AcDbSymbolTable* table);
    AcDbObjectId addRecord(AcDbObjectId table, AcDbSymbolTableRecord* record);
    AcDbObjectId findRecord(AcDbObjectId table, const ACHAR* name) const;
    template <typename Table>
    Acad::ErrorStatus openTable(Table*& table, AcDbObjectId id, AcDb::OpenMode mode);

    // The object with that handle, or null.
    AcDbObject* objectAt(Adesk::UInt64 handle) const;

    // An id is this number above the object's handle, so an id of one drawing never opens an object of
    // another.
    std::uint32_t m_serial;
    // The objects in the order of their handles, which are given one after the other from the first.
    std::vector<std::unique_ptr<AcDbObject>> m_objects;
    Adesk::UInt64 m_nextHandle = kFirstHandle;
    static constexpr Adesk::UInt64 kFirstHandle = 0x20;
    AcDbObjectId m_blockTable;
    AcDbObjectId m_layerTable;
    AcDbObjectId m_linetypeTable;
    AcDbObjectId m_textStyleTable;
    AcDbObjectId m_modelSpace;
    AcDbObjectId m_paperSpace;
    AcDbObjectId m_clayer;
    AcDbObjectId m_textstyle;
    double m_textsize = 0.25;
    Adesk::Int16 m_insunits = 6;
    bool m_failAppends = false;
};
