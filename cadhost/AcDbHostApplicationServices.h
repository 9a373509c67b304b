#pragma once
// The host's services for the database layer: which database is the working one.

#include "cadhost/CadhostExport.h"

class AcDbDatabase;

class CADHOST_API AcDbHostApplicationServices {
public:
    // Null while no drawing is open.
    AcDbDatabase* workingDatabase() const { return m_working; }
    void setWorkingDatabase(AcDbDatabase* database) { m_working = database; }

private:
    AcDbDatabase* m_working = nullptr;
};

CADHOST_API AcDbHostApplicationServices* acdbHostApplicationServices();
