#pragma once
// Values the driver tests share: the horizontal angle convention and groups of capability bits.

#include "drivers/common/VemoApi.h"

#include <cmath>
#include <cstdint>

namespace testsupport {

// What a driver stores as Hz for an instrument reading of 0: 5π/2 (a reading r gives 5π/2 - r).
inline constexpr double kHzOfReadingZero = 5 * M_PI / 2;

// The three measuring commands REC, DIST and ALL.
inline constexpr std::uint32_t kCapAllMeasurements =
    vemo::kCapMeasureAngles | vemo::kCapMeasureDistance | vemo::kCapMeasureAll;
// Every capability bit a driver can report.
inline constexpr std::uint32_t kCapEverything = vemo::kCapLaser | vemo::kCapPositioning | vemo::kCapReserved |
                                                vemo::kCapAcknowledge | kCapAllMeasurements | vemo::kCapGeoCom |
                                                vemo::kCapRemoteControl;

} // namespace testsupport
