/*
 * Implements what drawable objects share, layer and colour, and gives the operations a subclass
 * may override their fallback behaviour. setLayer by name resolves the name and ends in setLayer
 * by id, and setColorIndex likewise ends in setColor, so the write itself sits in one place. Curve
 * operations that a subclass does not override answer eNotApplicable and leave the output argument
 * untouched.
 */
#include "cadhost/AcDbEntity.h"

#include "cadhost/AcDbCurve.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbHostApplicationServices.h"

ACRX_DEFINE_MEMBERS(AcDbEntity, AcDbObject)
ACRX_DEFINE_MEMBERS(AcDbCurve, AcDbEntity)

std::wstring AcDbEntity::layerName() const
{
    AcDbDatabase* db = m_layer.database();
    const auto* record = db ? AcDbLayerTableRecord::cast(db->peekObject(m_layer)) : nullptr;
    return record ? record->name() : std::wstring();
}

Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId layer)
{
    AcDbDatabase* db = layer.database();
    if (!db || !AcDbLayerTableRecord::cast(db->peekObject(layer)))
        return Acad::eInvalidInput;
    // An entity outside a database may take a layer of any drawing, a resident one only a layer of
    // its own.
    if (database() && db != database())
        return Acad::eInvalidInput;
    return setField(m_layer, layer);
}

Acad::ErrorStatus AcDbEntity::setLayer(const ACHAR* name)
{
    AcDbDatabase* db = database() ? database() : acdbHostApplicationServices()->workingDatabase();
    if (!db)
        return Acad::eNoDatabase;
    const auto* table = AcDbSymbolTable::cast(db->peekObject(db->layerTableId()));
    AcDbObjectId layer;
    if (!table || table->getAt(name, layer) != Acad::eOk)
        return Acad::eKeyNotFound;
    return setLayer(layer);
}

Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& color)
{
    return setField(m_color, color);
}

Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 index)
{
    // 0 to 256 are accepted, both ends included.
    if (index > 256)
        return Acad::eInvalidInput;
    AcCmColor color;
    color.setColorIndex(index);
    return setColor(color);
}

Acad::ErrorStatus AcDbEntity::setPropertiesFrom(const AcDbEntity* other)
{
    if (!other)
        return Acad::eNullEntityPointer;
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_layer = other->m_layer;
    m_color = other->m_color;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d&)
{
    // The default refuses, so an entity type without its own mapping reports this instead of
    // seeming to have moved.
    return Acad::eNotApplicable;
}

void AcDbEntity::getEcs(AcGeMatrix3d& ecs) const
{
    ecs.setToIdentity();
}

Acad::ErrorStatus AcDbCurve::getStartPoint(AcGePoint3d&) const
{
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbCurve::getEndPoint(AcGePoint3d&) const
{
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbCurve::getClosestPointTo(const AcGePoint3d&, AcGePoint3d&, bool) const
{
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbCurve::getArea(double&) const
{
    return Acad::eNotApplicable;
}
