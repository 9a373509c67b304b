#pragma once
// The host's graphics-system manager, as far as the plug-in uses it: temporary view objects.

#include "cadhost/AcGsView.h"
#include "cadhost/CadhostExport.h"

class CADHOST_API AcGsManager {
public:
    // A new view object; give it back with destroyView.
    AcGsView* createView() { return new AcGsView; }
    void destroyView(AcGsView* view) { delete view; }
};

CADHOST_API AcGsManager* acgsGetGsManager();
// Copies the camera of the viewport with that number (the stand-in has one, number 2) into view.
CADHOST_API bool acgsGetViewParameters(int viewportNumber, AcGsView* view);
