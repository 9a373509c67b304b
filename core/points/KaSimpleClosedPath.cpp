#include "core/points/KaSimpleClosedPath.h"

#include "core/points/KaPointList.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Grows with the true angle of (dx, dy) like it, 0 at the x axis and 90 at the y axis.
double PseudoAngle(double dx, double dy)
{
    const double sum = std::fabs(dx) + std::fabs(dy);
    const double t = sum == 0 ? 0 : dy / sum;
    if (dx < 0)
        return (2 - t) * 90;
    if (dy < 0)
        return (t + 4) * 90;
    return t * 90;
}

} // namespace

int KaSimpleClosedPath(const KaPointList& in, KaPointList* out)
{
    if (!out)
        return 0;
    out->Destroy();
    if (in.IsEmpty())
        return 0;
    KaPointList work(in);
    const KaPoint* anchor = work.First();
    for (const KaPoint* point = work.First(); point; point = point->NextConst()) {
        if (point->y < anchor->y)
            anchor = point;
    }
    std::vector<KaPoint*> order;
    for (KaPoint* point = work.First(); point; point = point->Next()) {
        point->r1 = PseudoAngle(point->x - anchor->x, point->y - anchor->y);
        order.push_back(point);
    }
    std::stable_sort(order.begin(), order.end(), [](const KaPoint* a, const KaPoint* b) { return a->r1 < b->r1; });
    for (const KaPoint* point : order)
        out->Add(*point);
    return out->Count();
}
