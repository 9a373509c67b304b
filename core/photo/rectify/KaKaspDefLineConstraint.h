#pragma once
// A constraint between two lines of a plane rectification's line definition: parallel or perpendicular.

#include "core/KasoExport.h"
#include "core/objects/TKaFlagListnode.h"

#include <cstdint>

class CZipWrapper;
class KaReaderObject;

class KASO_API KaKaspDefLineConstraint : public TKaFlagListnode<KaKaspDefLineConstraint> {
public:
    enum ConstraintType : std::int32_t {
        None = 0,
        Parallel = 1,
        Perpendicular = 2,
    };

    // Bytes of the binary record of a constraint with an empty name.
    static constexpr unsigned int kMinRecordSize = 30;

    KaKaspDefLineConstraint() = default;
    KaKaspDefLineConstraint(unsigned int id, std::uint32_t firstLine, std::uint32_t secondLine, ConstraintType type);
    // Reads four values from the reader's current token on: first and second line id, type and value; the
    // id stays 0. The parser status is thrown on.
    explicit KaKaspDefLineConstraint(KaReaderObject* reader);

    ConstraintType Constraint() const { return type; }
    bool IsValid() const { return type != None; }
    bool IsParallel() const { return type == Parallel; }
    // t is None (any type) or this constraint's type.
    bool IsConstraint(ConstraintType t) const { return t == None || t == type; }
    bool HasId(std::uint32_t id) const { return firstLine == id || secondLine == id; }
    // The two line ids are a and b, in either order.
    bool HasBothId(std::uint32_t a, std::uint32_t b) const
    {
        return (firstLine == a && secondLine == b) || (firstLine == b && secondLine == a);
    }
    bool HasEitherId(std::uint32_t a, std::uint32_t b) const { return HasId(a) || HasId(b); }

    // Binary record: object part, flag word, both line ids, type, value. A short record gives false and
    // leaves the constraint as it was.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;

    std::uint32_t firstLine = 0;
    std::uint32_t secondLine = 0;
    ConstraintType type = None;
    // Stored and copied; its meaning is the caller's.
    double value = 0;
};
