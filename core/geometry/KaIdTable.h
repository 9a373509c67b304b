#pragma once
// Ordered list of point ids, duplicates allowed, in the order of insertion unless sorted.

#include "core/KasoExport.h"
#include "core/objects/TKaArray.h"

#include <iosfwd>

class CZipWrapper;
class KaReaderObject;

class KASO_API KaIdTable : public TKaArray<unsigned int> {
public:
    KaIdTable() = default;
    KaIdTable(const KaIdTable& other) = default;
    KaIdTable& operator=(const KaIdTable& other) = default;
    ~KaIdTable() override;

    // Block text form: appends the integer tokens up to the closing brace, which is then the current token;
    // any other token throws the parser status, and the ids read before it stay. The table is not cleared
    // first. Returns the number of ids in the table.
    int Read(KaReaderObject* reader);
    // Each id left-aligned in 10 columns and a blank; a line end after every tenth id and after the last.
    std::ostream& Write(std::ostream& os) const;

    // Binary record: the count (64-bit), then the ids (32-bit). Reading appends them; a count that is
    // negative or more than the record holds gives false and leaves the table as it was.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;
};
