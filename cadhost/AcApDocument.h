#pragma once
// An open drawing of the host: its database and file name.

#include "cadhost/AcadTypes.h"
#include "cadhost/CadhostExport.h"

#include <string>

class AcDbDatabase;

class CADHOST_API AcApDocument {
public:
    AcDbDatabase* database() const { return m_database; }
    void setDatabase(AcDbDatabase* database) { m_database = database; }
    const ACHAR* fileName() const { return m_fileName.c_str(); }
    void setFileName(const std::wstring& name) { m_fileName = name; }

private:
    AcDbDatabase* m_database = nullptr;
    std::wstring m_fileName;
};
