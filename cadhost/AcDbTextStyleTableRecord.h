#pragma once
// A text style: name, fixed text height (0: given per text) and font file name.

#include "cadhost/AcDbSymbolTableRecord.h"

class CADHOST_API AcDbTextStyleTableRecord : public AcDbSymbolTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbTextStyleTableRecord)

    AcDbObject* clone() const override { return new AcDbTextStyleTableRecord(*this); }

    double textSize() const { return m_size; }
    const ACHAR* fileName() const { return m_font.c_str(); }
    Acad::ErrorStatus setTextSize(double size);
    Acad::ErrorStatus setFileName(const ACHAR* font);

private:
    double m_size = 0.0;
    std::wstring m_font = L"txt";
};
