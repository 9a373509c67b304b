#pragma once
// Base of every object of a drawing database, with the host's open and close discipline.
//
// Rules of the stand-in:
// - A new object (made with new, not yet in a database) counts as open for write; its creator owns it
//   until it is added to a database, which then owns it.
// - A database object is opened by id (acdbOpenObject): any number of readers at a time, or one writer.
//   Opening for write fails with eWasOpenForRead or eWasOpenForWrite while it is open elsewhere; opening
//   for read fails with eWasOpenForWrite while a writer holds it; an erased object fails with eWasErased
//   unless erased objects are asked for.
// - Every open is ended by one close(). close() of an object that is not in a database deletes it (the real
//   host forbids that call; the stand-in frees the object so that nothing leaks).
// - A setter called on an object that is not open for write changes nothing, returns eNotOpenForWrite
//   where it returns a status, and is reported on the command line.
// - Objects still open when a command ends are reported and closed by the host (see cadhost::Session).

#include "cadhost/AcDbHandle.h"
#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcRxClass.h"
#include "cadhost/AcadErrorStatus.h"
#include "cadhost/CadhostExport.h"

#include <memory>

class AcDbDatabase;

class CADHOST_API AcDbObject {
public:
    static AcRxClass* desc();
    virtual AcRxClass* isA() const;
    static AcDbObject* cast(AcDbObject* object) { return object; }

    AcDbObject() = default;
    virtual ~AcDbObject();
    AcDbObject& operator=(const AcDbObject&) = delete;

    bool isKindOf(const AcRxClass* rxClass) const;

    AcDbObjectId objectId() const;
    AcDbObjectId ownerId() const;
    AcDbDatabase* database() const { return m_database; }
    AcDbHandle objectHandle() const { return m_handle; }
    void getAcDbHandle(AcDbHandle& handle) const { handle = m_handle; }
    bool isDatabaseResident() const { return m_database != nullptr; }
    bool isErased() const { return m_erased; }
    bool isReadEnabled() const;
    bool isWriteEnabled() const;

    // Ends one open (see the rules above).
    Acad::ErrorStatus close();
    // Marks the object erased (or restores it with false); the object must be open for write.
    Acad::ErrorStatus erase(bool erasing = true);
    // Turns the only read open into a write open.
    Acad::ErrorStatus upgradeOpen();

    // A new object, not in a database, with this one's data and properties; null for objects that cannot
    // be copied.
    virtual AcDbObject* clone() const;

protected:
    // A copy is a new object: identity, owner and open state are not copied.
    AcDbObject(const AcDbObject&) {}
    // False, and reported, when the object may not be changed now.
    bool assertWriteEnabled() const;
    // Sets a field of an object open for write.
    template <typename T>
    Acad::ErrorStatus setField(T& field, const T& value)
    {
        if (!assertWriteEnabled())
            return Acad::eNotOpenForWrite;
        field = value;
        return Acad::eOk;
    }

private:
    friend class AcDbDatabase;
    enum class OpenState : unsigned char { Closed, Read, Write };

    // The id is made from the database and the handle; the owner is in the same database.
    AcDbDatabase* m_database = nullptr;
    AcDbHandle m_handle;
    // 0 for none.
    AcDbHandle m_ownerHandle;
    int m_readers = 0;
    OpenState m_state = OpenState::Write;
    bool m_erased = false;
};
