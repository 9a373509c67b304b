#pragma once
// A linetype: name and description; the stand-in draws every linetype solid.

#include "cadhost/AcDbSymbolTableRecord.h"

class CADHOST_API AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbLinetypeTableRecord)

    AcDbObject* clone() const override { return new AcDbLinetypeTableRecord(*this); }

    const ACHAR* comments() const { return m_comments.c_str(); }
    Acad::ErrorStatus setComments(const ACHAR* comments);

private:
    std::wstring m_comments;
};
