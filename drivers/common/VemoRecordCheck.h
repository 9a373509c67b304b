#pragma once
// The values a total station can measure at all. A record whose reply holds a value beyond them (a slope
// distance that is not finite, not above 0 or farther than any total station reaches, a zenith angle outside
// one full turn, a horizontal reading that is not finite) is refused whole: no value of it is kept, so no
// point can come of it. The drivers check every record they fill; the program checks again what it gets.

#include "drivers/common/VemoApi.h"

#include <cmath>
#include <cstdint>
#include <numbers>

class VemoRecordCheck {
public:
    // Metres; long-range modes of total stations reach about 10 km.
    static constexpr double kMaxSlopeDistance = 20000.0;

    // The value flags of the record whose values are impossible; 0 when all it holds can be.
    static uint32_t ImpossibleFields(const MeasurementRecord& record)
    {
        uint32_t impossible = 0;
        if ((record.flags & vemo::kHasHz) && !std::isfinite(record.hz))
            impossible |= vemo::kHasHz;
        if ((record.flags & vemo::kHasV) && !(record.v >= 0 && record.v <= 2 * std::numbers::pi))
            impossible |= vemo::kHasV;
        if ((record.flags & vemo::kHasSlopeDistance) &&
            !(record.slopeDistance > 0 && record.slopeDistance <= kMaxSlopeDistance))
            impossible |= vemo::kHasSlopeDistance;
        return impossible;
    }

    // Refuses a record with impossible values: its flags become kRefused (with kAnswersRequest when it had
    // it), refusedFields names the impossible values, which stay in their fields for the message. True when
    // the record was refused.
    static bool Refuse(MeasurementRecord& record)
    {
        const uint32_t impossible = ImpossibleFields(record);
        if (impossible == 0)
            return false;
        record.refusedFields = impossible;
        record.flags = vemo::kRefused | (record.flags & vemo::kAnswersRequest);
        return true;
    }
};
