/*
 * Produces the border of a rectification as a point list, either copied from its stored region or
 * built from the photo's pixel rectangle. The output is emptied first, so it holds no old points
 * even when 0 is returned.
 */
#include "core/photo/rectify/KaGetKaspBikoPoints.h"

#include "core/photo/image/KaPhoto.h"
#include "core/photo/rectify/KaKaspTrafo.h"
#include "core/points/KaPointList.h"

#include <array>

int KaGetKaspBikoPoints(KaPointList& out, KaPhoto* photo, const KaKaspTrafo* kasp)
{
    out.Destroy();
    if (!kasp)
        return 0;
    // The stored region needs no photo, which is why the photo is checked only afterwards.
    if (kasp->HasRegion()) {
        kasp->GetRegion().GetPointList().CopyTo(&out);
        return out.Count();
    }
    if (!photo)
        return 0;
    const KaRegion& pixels = photo->GetPixelRegion();
    std::array<KaPoint, 4> corners = {KaPoint(0, pixels.Left(), pixels.Bottom()),
                                      KaPoint(0, pixels.Right(), pixels.Bottom()),
                                      KaPoint(0, pixels.Right(), pixels.Top()), KaPoint(0, pixels.Left(), pixels.Top())};
    // Corners are converted before the edges are divided, so the points between them lie evenly on
    // straight lines in image coordinates.
    for (KaPoint& corner : corners)
        photo->ConvertBiko(&corner, KaBikoPixelToBiko);
    // With 9 steps, k = 0 gives the corner itself and k = 1 to 8 the points between. The end
    // corner is left to the next edge, so 4 · 9 = 36 points arise without a duplicate.
    const int steps = kasp->CompensateDistortion() ? 9 : 1;
    // Notification is off while points are added and renumbered; one change event follows at the
    // end.
    out.SetNotify(false);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const KaPoint& from = corners[i];
        const KaPoint& to = corners[(i + 1) % corners.size()];
        for (int k = 0; k < steps; ++k) {
            const double t = static_cast<double>(k) / steps;
            out.Add(KaPoint(0, from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)));
        }
    }
    out.Renumber(1, nullptr, 1);
    out.SetNotify(true);
    out.NotifyChanged(nullptr, nullptr);
    return out.Count();
}
