// The setters of the layer, linetype and text-style records.
#include "cadhost/AcDbLayerTableRecord.h"
#include "cadhost/AcDbLinetypeTableRecord.h"
#include "cadhost/AcDbTextStyleTableRecord.h"

ACRX_DEFINE_MEMBERS(AcDbLayerTableRecord, AcDbSymbolTableRecord)
ACRX_DEFINE_MEMBERS(AcDbLinetypeTableRecord, AcDbSymbolTableRecord)
ACRX_DEFINE_MEMBERS(AcDbTextStyleTableRecord, AcDbSymbolTableRecord)

Acad::ErrorStatus AcDbLayerTableRecord::setIsFrozen(bool frozen)
{
    return setField(m_frozen, frozen);
}

Acad::ErrorStatus AcDbLayerTableRecord::setIsOff(bool off)
{
    return setField(m_off, off);
}

Acad::ErrorStatus AcDbLayerTableRecord::setIsLocked(bool locked)
{
    return setField(m_locked, locked);
}

Acad::ErrorStatus AcDbLayerTableRecord::setVPDFLT(bool frozen)
{
    // Goes to a field of its own: the flag for new viewports and the layer's own frozen flag
    // (m_frozen) are set independently of each other.
    return setField(m_frozenInNewViewports, frozen);
}

Acad::ErrorStatus AcDbLayerTableRecord::setColor(const AcCmColor& color)
{
    return setField(m_color, color);
}

Acad::ErrorStatus AcDbLayerTableRecord::setLinetypeObjectId(AcDbObjectId linetype)
{
    return setField(m_linetype, linetype);
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setComments(const ACHAR* comments)
{
    // Null is stored as an empty string, because building a std::wstring from a null pointer is
    // undefined.
    return setField(m_comments, std::wstring(comments ? comments : L""));
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setTextSize(double size)
{
    // Zero passes on purpose: it means that the style fixes no height and each text gives its own.
    if (size < 0.0)
        return Acad::eInvalidInput;
    return setField(m_size, size);
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setFileName(const ACHAR* font)
{
    // Null clears the font name, which replaces the initial "txt" and does not bring it back.
    return setField(m_font, std::wstring(font ? font : L""));
}
