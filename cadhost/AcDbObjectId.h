#pragma once
// The run-time identity of a database object in one drawing session; the null id names nothing.

#include "cadhost/AcadTypes.h"
#include "cadhost/CadhostExport.h"

class AcDbDatabase;

class CADHOST_API AcDbObjectId {
public:
    AcDbObjectId() = default;
    AcDbObjectId(AcDbDatabase* database, Adesk::UInt64 value) : m_database(database), m_value(value) {}

    static const AcDbObjectId kNull;

    bool isNull() const { return m_value == 0; }
    bool isValid() const { return !isNull(); }
    AcDbDatabase* database() const { return m_database; }
    // The id's number, unique in the process; a way to print an id.
    Adesk::Int64 asOldId() const { return static_cast<Adesk::Int64>(m_value); }
    bool operator==(const AcDbObjectId& other) const = default;
    bool operator<(const AcDbObjectId& other) const { return m_value < other.m_value; }

private:
    AcDbDatabase* m_database = nullptr;
    Adesk::UInt64 m_value = 0;
};
