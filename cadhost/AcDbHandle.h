#pragma once
// The permanent name of a database object inside its drawing: a number written in hexadecimal.

#include "cadhost/AcadTypes.h"
#include "cadhost/CadhostExport.h"

#include <cstddef>
#include <string>

class CADHOST_API AcDbHandle {
public:
    AcDbHandle() = default;
    explicit AcDbHandle(Adesk::UInt64 value) : m_value(value) {}
    // Reads upper- or lower-case hexadecimal; anything else gives the null handle.
    explicit AcDbHandle(const ACHAR* hex);

    bool isNull() const { return m_value == 0; }
    Adesk::UInt64 value() const { return m_value; }
    // Upper-case hexadecimal without leading zeros, cut to fit bufferSize characters with the terminator.
    void getIntoAsciiBuffer(ACHAR* buffer, std::size_t bufferSize) const;
    std::wstring text() const;
    bool operator==(const AcDbHandle& other) const = default;
    auto operator<=>(const AcDbHandle& other) const = default;

private:
    Adesk::UInt64 m_value = 0;
};
