#include "cadplugin/AcDbDrawRoom.h"

#include "cadhost/AcDbPolyline.h"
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

bool AcDbDrawRoom::AppendPolyline(AcDbConnector& connector, AcDbPolyline* polyline)
{
    // The mean of the vertices; the first counts twice in a closed outline, which starts and ends there.
    KaCenterPoint3d centre;
    for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
        AcGePoint3d p;
        if (polyline->getPointAt(i, p) == Acad::eOk)
            centre.Add(p.x, p.y, p.z, i == 0 && polyline->isClosed() ? 2 : 1);
    }
    double area = 0.0;
    polyline->getArea(area);
    const std::wstring label = StringPrintfShown(L"%.2f", area);

    AcDbObjectId layer;
    AcDbMakeAreaLayer(layer, connector.GetDatabase());
    if (!layer.isNull())
        polyline->setLayer(layer);
    connector.Append(polyline);

    // Height 0: the host gives the text the drawing's text size. The text lies in the plane of the UCS, along
    // its x axis: its rotation is that axis's angle in the normal's own system.
    const AcGeVector3d normal = AcDbUcsNormal();
    const AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(normal);
    const AcGeVector3d along = AcDbUcsXAxis();
    const double rotation =
        std::atan2(along.dotProduct(plane * AcGeVector3d::kYAxis), along.dotProduct(plane * AcGeVector3d::kXAxis));
    auto* text = new AcDbText(AcGePoint3d(centre.x(), centre.y(), centre.z()), label.c_str(), AcDbObjectId::kNull,
                              0.0, rotation);
    text->setNormal(normal);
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
