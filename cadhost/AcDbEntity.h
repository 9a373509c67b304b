#pragma once
// Base of the drawable objects of a block: layer, colour and the operations every entity shares.
// An entity added to a block without a layer gets the database's current layer.

#include "cadhost/AcCmColor.h"
#include "cadhost/AcDbObject.h"
#include "cadhost/AcGeMatrix3d.h"

#include <string>

class CADHOST_API AcDbEntity : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbEntity)

    AcDbObjectId layerId() const { return m_layer; }
    // The layer's name; empty when the entity has no layer.
    std::wstring layerName() const;
    Acad::ErrorStatus setLayer(AcDbObjectId layer);
    // Looks the name up in the entity's database, or the working database for a new entity.
    Acad::ErrorStatus setLayer(const ACHAR* name);
    AcCmColor color() const { return m_color; }
    Adesk::UInt16 colorIndex() const { return m_color.colorIndex(); }
    Acad::ErrorStatus setColor(const AcCmColor& color);
    Acad::ErrorStatus setColorIndex(Adesk::UInt16 index);
    // Layer and colour of the other entity.
    Acad::ErrorStatus setPropertiesFrom(const AcDbEntity* other);

    // Moves, turns or scales the entity; entities that cannot follow a map (a non-uniform scale for texts
    // and arcs) return eInvalidInput and stay as they are.
    virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& matrix);
    // The entity's own coordinate system in world coordinates (identity for entities in world coordinates).
    virtual void getEcs(AcGeMatrix3d& ecs) const;

private:
    friend class AcDbBlockTableRecord;
    AcDbObjectId m_layer;
    AcCmColor m_color;
};
