#pragma once
// Base of the named entries of the symbol tables (blocks, layers, linetypes, text styles).

#include "cadhost/AcDbObject.h"

#include <string>

class CADHOST_API AcDbSymbolTableRecord : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbSymbolTableRecord)

    // The name stays owned by the record and valid until it changes.
    Acad::ErrorStatus getName(const ACHAR*& name) const;
    const std::wstring& name() const { return m_name; }
    // An empty name and a name already in the owning table are refused; names compare without case.
    Acad::ErrorStatus setName(const ACHAR* name);

private:
    std::wstring m_name;
};
