#pragma once
// Draws a room from a joiner's result: planar polylines and lines, each polyline on the area layer with its
// area ("%.2f", square drawing units) as a text centred on the centre of its area.

#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcGePoint3d.h"
#include "cadplugin/AcDbAppendToModelSpace.h"

class AcDbDatabase;

class AcDbDrawRoom : public AcDbAppendToModelSpace {
public:
    // Appends the joiner's result at once.
    explicit AcDbDrawRoom(const AcDbMakePolyLines& joiner);

    bool AppendPolyline(AcDbConnector& connector, AcDbPolyline* polyline) override;
};

class AcDbPolyline;

// The centre of the polyline's area in world coordinates: the centroid of the outline in its plane (the first
// vertex repeated at the end counts once), or the mean of the vertices where the outline encloses no area.
AcGePoint3d AcDbAreaCentre(const AcDbPolyline& polyline);

// The area layer: the current layer's name with "_AREA" (unless it ends so already), made when missing with
// linetype "CONTINUOUS" and colour 2. False with a null id when it cannot be made.
bool AcDbMakeAreaLayer(AcDbObjectId& id, AcDbDatabase* database);
