#pragma once
// The control-point rows of the station dialogs: one row per point of the project that is activated as a
// control point (flag bit 4), kept in step with the project's points; rows of picked points come on top.

#include "core/objects/TKaListHeader.h"

class KaPointList;
class KaVemoMathMeasurement;
struct MeasurementRecord;

namespace KaControlPointRows {

// The point flag bit that marks an activated control point.
inline constexpr int FlagActive = 4;
// Measurement flag bits.
inline constexpr unsigned FlagHz = 0x02;
inline constexpr unsigned FlagV = 0x04;
inline constexpr unsigned FlagDistance = 0x08;

// Adds an unused row (control X, Y and, with withZ, Z; reflector height r) for each activated point that no
// row has by number, and removes the rows whose number belongs to a point that is not activated.
void Sync(TKaListHeader<KaVemoMathMeasurement>& rows, const KaPointList& points, double r, bool withZ);
// The number of rows whose use flag is set.
int UsedCount(const TKaListHeader<KaVemoMathMeasurement>& rows);
// The row after row in list order, the first after the last; null for an empty list.
KaVemoMathMeasurement* NextRow(TKaListHeader<KaVemoMathMeasurement>& rows, KaVemoMathMeasurement* row);
// All of flags are set in the record.
bool Has(const MeasurementRecord& record, unsigned flags);

} // namespace KaControlPointRows
