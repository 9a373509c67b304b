#pragma once
// One image line of a plane rectification's line definition: the ids of the two image points it runs
// through, a value and whether it defines the x axis.

#include "core/KasoExport.h"
#include "core/objects/TKaFlagListnode.h"

#include <cstdint>

class CZipWrapper;
class KaReaderObject;

class KASO_API KaKaspDefLine : public TKaFlagListnode<KaKaspDefLine> {
public:
    // Bytes of the binary record of a line with an empty name.
    static constexpr unsigned int kMinRecordSize = 46;

    KaKaspDefLine() = default;
    KaKaspDefLine(unsigned int id, std::uint32_t firstId, std::uint32_t secondId);
    // Reads five values from the reader's current token on: id, first and second point id, x-axis flag
    // and value; the parser status is thrown on.
    explicit KaKaspDefLine(KaReaderObject* reader);

    // Either point id is id.
    bool HasId(std::uint32_t id) const { return firstId == id || secondId == id; }
    // The two point ids are a and b, in either order.
    bool HasBothId(std::uint32_t a, std::uint32_t b) const
    {
        return (firstId == a && secondId == b) || (firstId == b && secondId == a);
    }
    // One of the point ids is a or b.
    bool HasEitherId(std::uint32_t a, std::uint32_t b) const { return HasId(a) || HasId(b); }

    // Binary record: object part, flag word, both point ids, value, x-axis flag, the two spare values. A
    // short record gives false and leaves the line as it was.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;

    std::uint32_t firstId = 0;
    std::uint32_t secondId = 0;
    // Stored and copied; its meaning is the caller's.
    double value = 0;
    // Not 0: the line defines the x axis.
    std::int32_t xAxis = 0;
    // Stored and copied, 0 when created.
    double spare[2] = {0, 0};
};
