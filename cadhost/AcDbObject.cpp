/*
 * Tracks whether a database object is closed, open to readers or held by one writer, and answers
 * permission questions from that state; an object without a database may be read and written. Ids
 * are not stored but asked of the database by handle, and class tests walk the chain of parent
 * descriptors. Handles are also parsed and printed here.
 */
#include "cadhost/AcDbObject.h"

#include "cadhost/AcDbDatabase.h"
#include "cadhost/HostDiagnostics.h"

#include <algorithm>
#include <cwchar>

AcRxClass* AcDbObject::desc()
{
    // Built once, on the first call. Class tests compare descriptor addresses, so there must be
    // one per class; the null parent ends the chain.
    static AcRxClass rxClass(L"AcDbObject", nullptr);
    return &rxClass;
}

AcRxClass* AcDbObject::isA() const
{
    return desc();
}

bool AcRxClass::isDerivedFrom(const AcRxClass* other) const
{
    // A class counts as derived from itself. A null argument gives false, because the walk stops
    // before null is compared.
    for (const AcRxClass* c = this; c; c = c->myParent())
        if (c == other)
            return true;
    return false;
}

AcDbObject::~AcDbObject() = default;

AcDbObjectId AcDbObject::objectId() const
{
    return m_database ? m_database->idOf(m_handle) : AcDbObjectId::kNull;
}

AcDbObjectId AcDbObject::ownerId() const
{
    return m_database && !m_ownerHandle.isNull() ? m_database->idOf(m_ownerHandle) : AcDbObjectId::kNull;
}

bool AcDbObject::isKindOf(const AcRxClass* rxClass) const
{
    return isA()->isDerivedFrom(rxClass);
}

bool AcDbObject::isReadEnabled() const
{
    return !m_database || m_state != OpenState::Closed;
}

bool AcDbObject::isWriteEnabled() const
{
    return !m_database || m_state == OpenState::Write;
}

Acad::ErrorStatus AcDbObject::close()
{
    if (!m_database) {
        // The caller's pointer dangles after this, although the result is eOk.
        delete this;
        return Acad::eOk;
    }
    switch (m_state) {
    case OpenState::Closed:
        cadhost::ReportDiagnostic(L"*Warning* close of object " + m_handle.text() + L" (" + isA()->name() +
                                  L"), which is not open");
        return Acad::eInvalidOpenState;
    case OpenState::Read:
        // With three readers, two closes leave the object open for read and the third closes it.
        if (--m_readers == 0)
            m_state = OpenState::Closed;
        return Acad::eOk;
    case OpenState::Write:
        m_state = OpenState::Closed;
        m_readers = 0;
        return Acad::eOk;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::erase(bool erasing)
{
    if (!m_database)
        return Acad::eNotInDatabase;
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    // Only the flag changes; the object keeps its database, handle and owner, so erase(false) can
    // bring it back.
    m_erased = erasing;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::upgradeOpen()
{
    if (!m_database || m_state == OpenState::Write)
        return Acad::eOk;
    if (m_state != OpenState::Read)
        return Acad::eNotOpenForRead;
    // The caller's own open counts as one, so a higher count means that someone else is still
    // reading.
    if (m_readers > 1)
        return Acad::eWasOpenForRead;
    m_state = OpenState::Write;
    // A writer is not counted as a reader.
    m_readers = 0;
    return Acad::eOk;
}

AcDbObject* AcDbObject::clone() const
{
    return nullptr;
}

bool AcDbObject::assertWriteEnabled() const
{
    if (isWriteEnabled())
        return true;
    cadhost::ReportDiagnostic(L"*Warning* object " + m_handle.text() + L" (" + isA()->name() +
                              L") changed while not open for write");
    return false;
}

AcDbHandle::AcDbHandle(const ACHAR* hex)
{
    if (!hex || !*hex)
        return;
    Adesk::UInt64 value = 0;
    for (const ACHAR* p = hex; *p; ++p) {
        const wchar_t c = *p;
        int digit = -1;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (c >= L'A' && c <= L'F')
            digit = c - L'A' + 10;
        else if (c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        // Tested before the multiplication: once the top four bits are in use, another digit would
        // overflow. Sixteen digits fit, but a seventeenth after a nonzero first digit does not.
        // Returning here stores no partial number.
        if (digit < 0 || (value >> 60) != 0)
            return;
        // "1F" gives 1, then 1 * 16 + 15 = 31.
        value = value * 16 + static_cast<Adesk::UInt64>(digit);
    }
    m_value = value;
}

std::wstring AcDbHandle::text() const
{
    // A 64-bit value needs at most 16 hex digits and the terminator.
    wchar_t buffer[24];
    std::swprintf(buffer, 24, L"%llX", static_cast<unsigned long long>(m_value));
    return buffer;
}

void AcDbHandle::getIntoAsciiBuffer(ACHAR* buffer, std::size_t bufferSize) const
{
    if (!buffer || bufferSize == 0)
        return;
    const std::wstring hex = text();
    // Leaves room for the terminator, so "1A2B" in a buffer of 3 characters becomes "1A".
    const std::size_t n = std::min(hex.size(), bufferSize - 1);
    hex.copy(buffer, n);
    buffer[n] = 0;
}

const AcDbObjectId AcDbObjectId::kNull;
