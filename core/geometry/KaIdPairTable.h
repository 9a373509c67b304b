#pragma once
// Ordered list of id pairs.

#include "core/KasoExport.h"
#include "core/geometry/KaIdPair.h"
#include "core/objects/TKaArray.h"

#include <iosfwd>

class KaReaderObject;

class KASO_API KaIdPairTable : public TKaArray<KaIdPair> {
public:
    KaIdPairTable() = default;
    KaIdPairTable(const KaIdPairTable& other) = default;
    KaIdPairTable& operator=(const KaIdPairTable& other) = default;
    ~KaIdPairTable() override;

    // Puts the smaller id of every pair first; the pairs keep their places.
    void SortIdPairs();

    // Block text form: appends a pair for every two integer tokens (first id first) up to the closing
    // brace, which is then the current token; a lone id before the brace is dropped. Any other token
    // throws the parser status, and the pairs read before it stay. The table is not cleared first.
    // Returns the number of pairs in the table.
    int Read(KaReaderObject* reader);
    // Per pair both ids left-aligned in 10 columns, a blank between them and two after; a line end after
    // every fifth pair and after the last.
    std::ostream& Write(std::ostream& os) const;
};
