#include "cadplugin/AcDbDrawRoom.h"

#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcGePoint2d.h"
#include "cadhost/AcDbText.h"
#include "cadplugin/AcDbConnector.h"
#include "cadplugin/AcDbLayers.h"
#include "cadplugin/AcDbUcs.h"
#include "core/geometry/KaCenterPoint3d.h"
#include "core/util/KaNumberText.h"

#include <cmath>
#include <string>

namespace {

const std::wstring kAreaSuffix = L"_AREA";

} // namespace

AcDbDrawRoom::AcDbDrawRoom(const AcDbMakePolyLines& joiner) { Append(joiner, true, true); }

// The centre of the polyline's area, in world coordinates: the centroid of its outline in its own plane, or the
// mean of its vertices where the outline encloses no area. Taken from the first vertex, so that large
// coordinates keep their digits.
AcGePoint3d AcDbAreaCentre(const AcDbPolyline& polyline)
{
    const unsigned int count = polyline.numVerts();
    AcGePoint2d origin;
    polyline.getPointAt(0, origin);
    double twiceArea = 0.0;
    double cx = 0.0;
    double cy = 0.0;
    KaCenterPoint3d mean;
    for (unsigned int i = 0; i < count; ++i) {
        AcGePoint2d a;
        AcGePoint2d b;
        polyline.getPointAt(i, a);
        polyline.getPointAt((i + 1) % count, b);
        // A closing vertex that repeats the first one counts once.
        if (i + 1 < count || !(a == b))
            mean.Add(a.x - origin.x, a.y - origin.y, 0.0, 1);
        const double ax = a.x - origin.x;
        const double ay = a.y - origin.y;
        const double bx = b.x - origin.x;
        const double by = b.y - origin.y;
        const double cross = ax * by - bx * ay;
        twiceArea += cross;
        cx += (ax + bx) * cross;
        cy += (ay + by) * cross;
    }
    AcGePoint3d centre(origin.x + mean.x(), origin.y + mean.y(), polyline.elevation());
    if (twiceArea != 0.0 && std::isfinite(cx / twiceArea) && std::isfinite(cy / twiceArea))
        centre = AcGePoint3d(origin.x + cx / (3 * twiceArea), origin.y + cy / (3 * twiceArea), polyline.elevation());
    AcGeMatrix3d ecs;
    polyline.getEcs(ecs);
    return ecs * centre;
}

bool AcDbDrawRoom::AppendPolyline(AcDbConnector& connector, AcDbPolyline* polyline)
{
    const AcGePoint3d centre = AcDbAreaCentre(*polyline);
    double area = 0.0;
    polyline->getArea(area);
    const std::wstring label = StringPrintfShown(L"%.2f", area);

    AcDbObjectId layer;
    AcDbMakeAreaLayer(layer, connector.GetDatabase());
    if (!layer.isNull())
        polyline->setLayer(layer);
    connector.Append(polyline);

    // Height 0: the host gives the text the drawing's text size. The text lies in the plane of the UCS, along
    // its x axis (its rotation is that axis's angle in the normal's own system), centred on the area's centre.
    const AcGeVector3d normal = AcDbUcsNormal();
    const AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(normal);
    const AcGeVector3d along = AcDbUcsXAxis();
    const double rotation =
        std::atan2(along.dotProduct(plane * AcGeVector3d::kYAxis), along.dotProduct(plane * AcGeVector3d::kXAxis));
    auto* text = new AcDbText(centre, label.c_str(), AcDbObjectId::kNull, 0.0, rotation);
    text->setNormal(normal);
    text->setHorizontalMode(AcDb::kTextCenter);
    text->setVerticalMode(AcDb::kTextVertMid);
    text->setAlignmentPoint(centre);
    if (!layer.isNull())
        text->setLayer(layer);
    connector.Append(text);
    return true;
}

bool AcDbMakeAreaLayer(AcDbObjectId& id, AcDbDatabase* database)
{
    std::wstring name = AcDbCurrentLayerName();
    if (name.size() < kAreaSuffix.size() || name.compare(name.size() - kAreaSuffix.size(), kAreaSuffix.size(),
                                                         kAreaSuffix) != 0)
        name += kAreaSuffix;
    return AcDbCreateLayer(id, database, name, L"CONTINUOUS", 2);
}
