/*
 * Copies measured points into the project's list under ids of their own and handles the mark that
 * shows which points a plane definition uses.
 */
#include "app/ui/points/KaPlanesPageLogic.h"

#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"
#include "vemotools/KaSipDefinition.h"

#include <memory>

namespace KaPlanesPageLogic {

KaPoint* AddMeasuredPoint(const KaPoint& point, KaPointList& points)
{
    auto copy = std::make_unique<KaPoint>(point);
    // With 10000 and 10001 taken, the copy gets 10002.
    copy->SetId(points.GetFreeId(kFirstMeasuredId));
    copy->SetFlag(KaSipDefinition::kFlagActive);
    return points.Add(copy.release());
}

void ClearUsedMarks(KaPointList& points)
{
    for (KaPoint* point = points.First(); point; point = point->Next())
        point->ClearFlag(KaSipDefinition::kFlagActive);
}

} // namespace KaPlanesPageLogic
