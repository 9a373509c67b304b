#pragma once
// A drawing with every entity kind the plug-in makes, on layers that are on, off, frozen and locked,
// with a block and a reference to it. Built through the host interface, in the working database.

#include "cadhost/AcadErrorStatus.h"

class AcDbDatabase;

// eOk when everything was added.
Acad::ErrorStatus BuildDemoDrawing(AcDbDatabase* database);
