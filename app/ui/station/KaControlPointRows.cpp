/*
 * Keeps a dialog's measurement rows in line with the project's control points and adds helpers for
 * counting used rows, stepping through them and testing reading flags. Point and row are matched
 * by number alone.
 */
#include "app/ui/station/KaControlPointRows.h"

#include "app/survey/KaVemoMathMeasurement.h"
#include "core/points/KaPointList.h"
#include "drivers/common/VemoApi.h"

#include <memory>

namespace KaControlPointRows {

void Sync(TKaListHeader<KaVemoMathMeasurement>& rows, const KaPointList& points, double r, bool withZ)
{
    for (const KaPoint* point = points.First(); point; point = point->NextConst()) {
        KaVemoMathMeasurement* row = rows.Find(point->GetId());
        if (point->IsFlagSet(FlagActive)) {
            // A row that already exists is left as it is, so its readings survive repeated calls.
            if (!row)
                rows.Add(new KaVemoMathMeasurement(false, point->x, point->y, withZ ? point->z : 0, 0, 0,
                                                   0, r, point->GetId()));
        } else if (row) {
            // Subtract hands over the unlinked row, so it has to be freed here.
            std::unique_ptr<KaVemoMathMeasurement> gone(rows.Subtract(row));
        }
    }
}

int UsedCount(const TKaListHeader<KaVemoMathMeasurement>& rows)
{
    int used = 0;
    for (const KaVemoMathMeasurement* row = rows.First(); row; row = row->NextConst())
        used += row->IsUsed() ? 1 : 0;
    return used;
}

KaVemoMathMeasurement* NextRow(TKaListHeader<KaVemoMathMeasurement>& rows, KaVemoMathMeasurement* row)
{
    KaVemoMathMeasurement* next = row ? row->Next() : nullptr;
    return next ? next : rows.First();
}

// Flags 0x0E against a record with 0x06 give false, since the masked value 0x06 differs from 0x0E.
bool Has(const MeasurementRecord& record, unsigned flags)
{
    return (record.flags & flags) == flags;
}

} // namespace KaControlPointRows
