#pragma once
// Draws a room from a joiner's result: planar polylines and lines, each polyline on the area layer with its
// area ("%.2f", square drawing units) as a text at the mean of its vertices.

#include "cadhost/AcDbObjectId.h"
#include "cadplugin/AcDbAppendToModelSpace.h"

class AcDbDatabase;

class AcDbDrawRoom : public AcDbAppendToModelSpace {
public:
    // Appends the joiner's result at once.
    explicit AcDbDrawRoom(const AcDbMakePolyLines& joiner);

    bool AppendPolyline(AcDbConnector& connector, AcDbPolyline* polyline) override;
};

// The area layer: the current layer's name with "_AREA" (unless it ends so already), made when missing with
// linetype "CONTINUOUS" and colour 2. False with a null id when it cannot be made.
bool AcDbMakeAreaLayer(AcDbObjectId& id, AcDbDatabase* database);
