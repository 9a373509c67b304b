#pragma once
// Owning, notifying list of planes with its plane file and binary record.

#include "core/KasoExport.h"
#include "core/geometry/KaPlane.h"
#include "core/objects/LinkHdl.h"
#include "core/objects/TKaListHeader.h"

#include <cstdint>
#include <string>

class CZipWrapper;
class KaReaderObject;

class KASO_API KaPlaneList : public TKaListHeader<KaPlane>, public LinkHdl {
public:
    KaPlaneList();
    KaPlaneList(const KaPlaneList& other);
    explicit KaPlaneList(const std::wstring& fileName);
    ~KaPlaneList() override;

    // A new plane read from the reader's current token on, appended and returned.
    KaPlane* AddPlane(KaReaderObject* reader);
    // Block callback of the plane file: the current token opens the block of one plane.
    std::int32_t Read50Plane(void* reader);

    // Appends the planes of a plane file, one brace block each; 1, or 0 when the file could not be read
    // whole (the planes read up to the fault are kept).
    int ReadFile(const std::wstring& fileName);
    // Replaces the file by one block per plane; the number of planes, or 0 when the file could not be
    // written (an existing file then stays as it was).
    int WriteFile(const std::wstring& fileName) const;

    // The number of planes (64-bit), then their records. Reading appends; false when the record held
    // fewer planes than it announced or a malformed one.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;

    int CountActivePlanes() const;
    // The first active plane, or null.
    KaPlane* GetActivePlane() const;
};
