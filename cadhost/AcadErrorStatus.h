#pragma once
// Status of the host's database and editor operations: eOk (0) is success, every other value a failure.
// The values up to 55 are those of the host's published reference; the higher ones are the stand-in's own
// and have not been compared with the host.

#include "cadhost/AcadTypes.h"
#include "cadhost/CadhostExport.h"

struct Acad {
    enum ErrorStatus {
        eOk = 0,
        eNotImplementedYet = 1,
        eNotApplicable = 2,
        eInvalidInput = 3,
        eOutOfMemory = 6,
        eInvalidOpenState = 8,
        eNullObjectId = 16,
        eNullEntityPointer = 20,
        eIllegalEntityType = 21,
        eKeyNotFound = 22,
        eDuplicateKey = 23,
        eAlreadyInDb = 26,
        eNotOpenForRead = 44,
        eNotOpenForWrite = 45,
        eNotThatKindOfClass = 46,
        eInvalidBlockName = 47,
        eWasErased = 80,
        eWasOpenForRead = 82,
        eWasOpenForWrite = 83,
        eNoDatabase = 98,
        eNotInDatabase = 99,
        eFileAccessErr = 100,
        eBadDxfFile = 101,
    };
};

// The enumerator's name, for example L"eWasOpenForRead"; L"eUnknown" for any other value.
CADHOST_API const ACHAR* acadErrorStatusText(Acad::ErrorStatus status);
