#pragma once
// Model space of the working database, held open for write for one drawing operation: built on the stack,
// it appends entities and closes model space when it goes. Never keep one across a prompt: a point list that
// arrives meanwhile could not open model space. Host's thread only.

#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbEntity.h"

class AcDbConnector {
public:
    // With open set, opens at once (see Open).
    explicit AcDbConnector(bool open = true);
    virtual ~AcDbConnector();
    AcDbConnector(const AcDbConnector&) = delete;
    AcDbConnector& operator=(const AcDbConnector&) = delete;

    // Opens "*Model_Space" of the working database for write. False without a working database, when the
    // block table cannot be opened ("Failed to get block table!" as an alert) or model space cannot
    // ("Failed to get block table record!" on the command line); the connector is closed then.
    bool Open();
    // Closes model space and forgets the database.
    void Close();
    bool IsOpen() const { return m_database && m_modelSpace; }

    // Appends a new entity to model space; id is null first and the new entity's id on success. With
    // closeEntity the entity belongs to the host afterwards either way: closed when appended, erased and
    // closed (freed) when not. False when the connector is not open or the host refuses.
    bool Append(AcDbEntity* entity, AcDbObjectId& id, bool closeEntity = true);
    bool Append(AcDbEntity* entity, bool closeEntity = true);

    AcDbDatabase* GetDatabase() const { return m_database; }
    AcDbBlockTableRecord* GetBlockTableRecord() const { return m_modelSpace; }
    // The current layer of the database, the null id without one.
    AcDbObjectId CurrentLayerId() const;

private:
    AcDbDatabase* m_database = nullptr;
    AcDbBlockTableRecord* m_modelSpace = nullptr;
};
