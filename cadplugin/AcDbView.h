#pragma once
// The camera of the current viewport, and the orientation that makes a text face the viewer.

#include "cadhost/AcGePoint3d.h"
#include "cadhost/AcGeVector3d.h"

// Camera position and target (world coordinates), up vector and field width and height (drawing units) of
// the current viewport; each output may be null. False when the host names no viewport or has no camera for it.
bool AcDbGetViewParameters(AcGePoint3d* position, AcGePoint3d* target, AcGeVector3d* upVector, double* fieldWidth,
                           double* fieldHeight);
// The unit normal from the view's target towards the camera, and the twist (radian): minus the angle about that
// normal from the up vector turned by -90° to the normal's perpendicular (perpVector). Outputs may be null;
// false when the view cannot be had.
bool AcDbViewDirection(AcGeVector3d* normal, double* twist);
// Normal and rotation of a text that faces the viewer (AcDbViewDirection); without a view the UCS's z axis and
// rotation 0, and false.
bool AcDbTextNormal(AcGeVector3d& normal, double& rotation);
