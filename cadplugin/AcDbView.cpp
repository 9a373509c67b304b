/*
 * Asks the host for the current viewport's camera and derives the normal and rotation that turn a
 * text towards the viewer. AcDbTextNormal builds on AcDbViewDirection, and that on
 * AcDbGetViewParameters; a failure below comes up as false, and only AcDbTextNormal replaces the
 * lost values. The viewport list and the temporary view are released before the function that
 * obtained them returns.
 */
#include "cadplugin/AcDbView.h"

#include "cadhost/AcGsManager.h"
#include "cadhost/AcedFunctions.h"
#include "cadplugin/AcDbUcs.h"

#include <numbers>

namespace {

// The number of the current viewport: the first short of the host's viewport list; -1 when there is none.
int CurrentViewport()
{
    resbuf* viewports = nullptr;
    if (acedVports(&viewports) != RTNORM)
        return -1;
    int number = -1;
    for (const resbuf* item = viewports; item; item = item->rbnext) {
        if (item->restype == RTSHORT) {
            number = item->resval.rint;
            break;
        }
    }
    acutRelRb(viewports);
    return number;
}

} // namespace

bool AcDbGetViewParameters(AcGePoint3d* position, AcGePoint3d* target, AcGeVector3d* upVector, double* fieldWidth,
                           double* fieldHeight)
{
    const int viewport = CurrentViewport();
    AcGsManager* manager = acgsGetGsManager();
    if (viewport < 0 || !manager)
        return false;
    AcGsView* view = manager->createView();
    const bool found = view && acgsGetViewParameters(viewport, view);
    if (found) {
        if (position)
            *position = view->position();
        if (target)
            *target = view->target();
        if (upVector)
            *upVector = view->upVector();
        if (fieldWidth)
            *fieldWidth = view->fieldWidth();
        if (fieldHeight)
            *fieldHeight = view->fieldHeight();
    }
    // The values have been copied out by now. A view that was created but got no parameters is
    // destroyed here as well.
    if (view)
        manager->destroyView(view);
    return found;
}

bool AcDbViewDirection(AcGeVector3d* normal, double* twist)
{
    AcGePoint3d position;
    AcGePoint3d target;
    AcGeVector3d up;
    if (!AcDbGetViewParameters(&position, &target, &up, nullptr, nullptr))
        return false;
    const AcGeVector3d n = (position - target).normal();
    if (normal)
        *normal = n;
    if (twist) {
        // Where perpVector gives (1, 0, 0) for n = (0, 0, 1), an up vector (0, 1, 0) turns to (1,
        // 0, 0) and the twist is 0.
        AcGeVector3d turned = up;
        turned.rotateBy(-std::numbers::pi / 2, n);
        *twist = -turned.angleTo(n.perpVector(), n);
    }
    return true;
}

bool AcDbTextNormal(AcGeVector3d& normal, double& rotation)
{
    if (AcDbViewDirection(&normal, &rotation))
        return true;
    // AcDbViewDirection writes neither output when it fails, so both are set here.
    rotation = 0;
    normal = AcDbUcsNormal();
    return false;
}
