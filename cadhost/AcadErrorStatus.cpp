/*
 * Turns a status into the name of its enumerator, for messages and logs, by a plain switch over
 * constant strings.
 */
#include "cadhost/AcadErrorStatus.h"

// The result points to a string literal, so it stays valid for the whole run and must not be
// freed.
const ACHAR* acadErrorStatusText(Acad::ErrorStatus status)
{
    // There is no default case, which lets a compiler warn when an enumerator is added without a
    // name here.
    switch (status) {
    case Acad::eOk: return L"eOk";
    case Acad::eNotImplementedYet: return L"eNotImplementedYet";
    case Acad::eNotApplicable: return L"eNotApplicable";
    case Acad::eInvalidInput: return L"eInvalidInput";
    case Acad::eOutOfMemory: return L"eOutOfMemory";
    case Acad::eInvalidOpenState: return L"eInvalidOpenState";
    case Acad::eNullObjectId: return L"eNullObjectId";
    case Acad::eNullEntityPointer: return L"eNullEntityPointer";
    case Acad::eIllegalEntityType: return L"eIllegalEntityType";
    case Acad::eKeyNotFound: return L"eKeyNotFound";
    case Acad::eDuplicateKey: return L"eDuplicateKey";
    case Acad::eAlreadyInDb: return L"eAlreadyInDb";
    case Acad::eNotOpenForRead: return L"eNotOpenForRead";
    case Acad::eNotOpenForWrite: return L"eNotOpenForWrite";
    case Acad::eNotThatKindOfClass: return L"eNotThatKindOfClass";
    case Acad::eInvalidBlockName: return L"eInvalidBlockName";
    case Acad::eWasErased: return L"eWasErased";
    case Acad::eWasOpenForRead: return L"eWasOpenForRead";
    case Acad::eWasOpenForWrite: return L"eWasOpenForWrite";
    case Acad::eNoDatabase: return L"eNoDatabase";
    case Acad::eNotInDatabase: return L"eNotInDatabase";
    case Acad::eFileAccessErr: return L"eFileAccessErr";
    case Acad::eBadDxfFile: return L"eBadDxfFile";
    }
    // Reached by a number that is no enumerator, such as 4 cast to the type, so the caller does
    // not get null.
    return L"eUnknown";
}
