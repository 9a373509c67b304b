#pragma once
// A layer: name, states (frozen, off, locked, frozen in new viewports), colour (index 7 when new) and
// linetype (the null id reads as "Continuous").

#include "cadhost/AcCmColor.h"
#include "cadhost/AcDbSymbolTableRecord.h"

class CADHOST_API AcDbLayerTableRecord : public AcDbSymbolTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbLayerTableRecord)

    AcDbLayerTableRecord() { m_color.setColorIndex(7); }
    AcDbObject* clone() const override { return new AcDbLayerTableRecord(*this); }

    bool isFrozen() const { return m_frozen; }
    bool isOff() const { return m_off; }
    bool isLocked() const { return m_locked; }
    bool VPDFLT() const { return m_frozenInNewViewports; }
    AcCmColor color() const { return m_color; }
    AcDbObjectId linetypeObjectId() const { return m_linetype; }
    Acad::ErrorStatus setIsFrozen(bool frozen);
    Acad::ErrorStatus setIsOff(bool off);
    Acad::ErrorStatus setIsLocked(bool locked);
    Acad::ErrorStatus setVPDFLT(bool frozen);
    Acad::ErrorStatus setColor(const AcCmColor& color);
    Acad::ErrorStatus setLinetypeObjectId(AcDbObjectId linetype);

private:
    bool m_frozen = false;
    bool m_off = false;
    bool m_locked = false;
    bool m_frozenInNewViewports = false;
    AcCmColor m_color;
    AcDbObjectId m_linetype;
};
