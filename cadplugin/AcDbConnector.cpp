/*
 * Opens model space through the working database and its block table, and keeps the pointer until
 * Close. Both append overloads end in one method that either gives the entity to model space or
 * disposes of it. Open and the destructor go through Close, so model space is not left open when
 * the connector is reused or destroyed.
 */
#include "cadplugin/AcDbConnector.h"

#include "cadhost/AcDbHostApplicationServices.h"
#include "cadhost/AcDbTypedSymbolTable.h"
#include "cadhost/AcedFunctions.h"

#include <exception>

AcDbConnector::AcDbConnector(bool open)
{
    if (open)
        Open();
}

AcDbConnector::~AcDbConnector()
{
    Close();
}

bool AcDbConnector::Open()
{
    Close();
    try {
        m_database = acdbHostApplicationServices()->workingDatabase();
    } catch (...) {
        m_database = nullptr;
        return false;
    }
    if (!m_database)
        return false;

    AcDbBlockTable* blocks = nullptr;
    if (m_database->getBlockTable(blocks, AcDb::kForRead) != Acad::eOk) {
        acedAlert(L"Failed to get block table!");
        Close();
        return false;
    }
    const Acad::ErrorStatus es = blocks->getAt(ACDB_MODEL_SPACE, m_modelSpace, AcDb::kForWrite);
    // Closed before the result is looked at, so the block table is released on failure too.
    blocks->close();
    if (es != Acad::eOk) {
        // Cleared first, so that Close does not call close() on a record that was never opened.
        m_modelSpace = nullptr;
        acutPrintf(L"Failed to get block table record!");
        Close();
        return false;
    }
    return true;
}

void AcDbConnector::Close()
{
    m_database = nullptr;
    if (m_modelSpace) {
        m_modelSpace->close();
        m_modelSpace = nullptr;
    }
}

bool AcDbConnector::Append(AcDbEntity* entity, AcDbObjectId& id, bool closeEntity)
{
    id = AcDbObjectId::kNull;
    if (!entity)
        return false;
    if (IsOpen() && m_modelSpace->appendAcDbEntity(id, entity) == Acad::eOk) {
        if (closeEntity)
            entity->close();
        return true;
    }
    id = AcDbObjectId::kNull;
    if (closeEntity) {
        // The entity never reached the database, so the caller must not use its pointer after this
        // unless closeEntity was false.
        entity->erase();
        entity->close();
    }
    return false;
}

bool AcDbConnector::Append(AcDbEntity* entity, bool closeEntity)
{
    AcDbObjectId id;
    return Append(entity, id, closeEntity);
}

AcDbObjectId AcDbConnector::CurrentLayerId() const
{
    return m_database ? m_database->clayer() : AcDbObjectId::kNull;
}
