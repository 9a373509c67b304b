#pragma once
// Opening database objects by id. A failed open leaves the pointer null. Opening an object as a class it
// is not of fails with eNotThatKindOfClass and leaves the object closed.

#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbObject.h"
#include "cadhost/AcadErrorStatus.h"
#include "cadhost/CadhostExport.h"

CADHOST_API Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode,
                                                 bool openErased = false);
CADHOST_API Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& entity, AcDbObjectId id, AcDb::OpenMode mode,
                                                 bool openErased = false);

template <typename T>
Acad::ErrorStatus acdbOpenObject(T*& object, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false)
{
    object = nullptr;
    AcDbObject* base = nullptr;
    const Acad::ErrorStatus es = acdbOpenAcDbObject(base, id, mode, openErased);
    if (es != Acad::eOk)
        return es;
    T* typed = T::cast(base);
    if (!typed) {
        base->close();
        return Acad::eNotThatKindOfClass;
    }
    object = typed;
    return Acad::eOk;
}
