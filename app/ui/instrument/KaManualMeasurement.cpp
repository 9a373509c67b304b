/*
 * Gives the number fields of manual entry their ranges and formats, and turns the ticked values
 * into a measurement record with its angles in radians. BuildRecord leaves the object as it is.
 * Advance belongs after it, because it raises the point number that the record is to carry.
 */
#include "app/ui/instrument/KaManualMeasurement.h"

#include "app/ui/sheet/KaHeightBounds.h"
#include "core/geometry/KaUnit.h"

#include <limits>

namespace manual_measurement {
namespace {

constexpr int kUnitMetre = 3;
constexpr int kUnitGon = 11;
// The longest slope distance a total station measures, metres; a distance must be more than nothing.
constexpr double kMaxDistance = 10000.0;
constexpr double kMinDistance = 0.001;

// The upper end is the largest value of pointNumber, so a number within the range fits it; a
// double holds 2147483647 exactly.
constexpr KaManualMeasurement::Field kId{0, double(std::numeric_limits<std::int32_t>::max()), L"%d", 0};
constexpr KaManualMeasurement::Field kAngle{0, 400, L"%f gon", kUnitGon};
constexpr KaManualMeasurement::Field kDistance{kMinDistance, kMaxDistance, L"%f m", kUnitMetre};
// The limits of both heights come from KaHeightBounds, so a change there changes this entry too.
constexpr KaManualMeasurement::Field kReflector{KaHeightBounds::kReflectorMin, KaHeightBounds::kReflectorMax,
                                                L"%f m", kUnitMetre};
constexpr KaManualMeasurement::Field kInstrument{KaHeightBounds::kInstrumentMin, KaHeightBounds::kInstrumentMax,
                                                 L"%f m", kUnitMetre};

} // namespace
} // namespace manual_measurement

const KaManualMeasurement::Field* KaManualMeasurement::FieldOf(Value value)
{
    using namespace manual_measurement;
    // Hz and V share one field. The two codes, and ValueCount, end in the null pointer, so test
    // the result before using it.
    switch (value) {
    case Id:
        return &kId;
    case Hz:
    case V:
        return &kAngle;
    case Distance:
        return &kDistance;
    case ReflectorHeight:
        return &kReflector;
    case StationHeight:
        return &kInstrument;
    default:
        return nullptr;
    }
}

MeasurementRecord KaManualMeasurement::BuildRecord() const
{
    // Values without a tick stay as initialised here. A reader must go by the flags, since a zero
    // may also be a ticked value.
    MeasurementRecord record{};
    std::uint32_t flags = 0;
    // The enum value is the bit's position: Distance is 3 and sets 0x08, StationHeight is 7 and
    // sets 0x80. Reordering the enum would change the meaning of the flag word.
    for (std::size_t value = 0; value < ValueCount; ++value) {
        if (ticked[value])
            flags |= 1u << value;
    }
    if (ticked[Id])
        record.pointNumber = pointNumber;
    // A reading of 100 gon gives 400 gon, stored as 2 pi. The result is not brought back into one
    // circle: a reading of 0 is stored as 500 gon, 2.5 pi.
    if (ticked[Hz])
        record.hz = (500 - numbers[Hz]) / kGonPerRadian;
    if (ticked[V])
        record.v = numbers[V] / kGonPerRadian;
    if (ticked[Distance])
        record.slopeDistance = numbers[Distance];
    if (ticked[Code1])
        record.code1 = code1;
    if (ticked[Code2])
        record.code2 = code2;
    if (ticked[ReflectorHeight])
        record.reflectorHeight = numbers[ReflectorHeight];
    if (ticked[StationHeight])
        record.instrumentHeight = numbers[StationHeight];
    record.flags = flags;
    return record;
}

void KaManualMeasurement::Advance()
{
    // At the largest number the value stays, because a signed overflow is undefined.
    if (ticked[Id] && pointNumber < std::numeric_limits<std::int32_t>::max())
        ++pointNumber;
}
