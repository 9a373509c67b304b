#pragma once
// A host status as text on the command line.

#include "cadhost/AcadErrorStatus.h"

// Prints "AutoCAD ERROR: <code> - Acad::<name> : <context>" (without " : <context>" for a null context) unless
// status is eOk and always is false; a status the host does not name reads "Unknown Acad Error". Returns status.
Acad::ErrorStatus KaHostErrorText(Acad::ErrorStatus status, const wchar_t* context, bool always = false);
