#pragma once
// String ids of the station windows (station page, free stationing, orientation, forward intersection,
// station wizard), looked up with KaVemoString.

#include "app/ui/text/KaVemoStrings.h"

enum KaVemoStationStringId : std::uint32_t {
    kStrError = 51,                 // "Fehler"
    kStrUnknownErrorFs = 54,
    kStrUnusableMeasurements = 56,
    kStrComputedFs = 57,
    kStrTooFewFs = 58,
    kStrComputedOr = 59,
    kStrTooFewOr = 61,
    kStrUnknownErrorOr = 62,
    kStrNoOrientationUnknown = 69,
    kStrDeltaX = 75,
    kStrDeltaY = 76,
    kStrDeltaZ = 77,
    kStrNumber = 78,
    kStrHorizontalAngle = 79,
    kStrXCoord = 80,
    kStrReflectorHeight = 81,
    kStrDistance = 82,
    kStrVerticalAngle = 83,
    kStrYCoord = 85,
    kStrZCoord = 86,
    kStrStationNameInvalid = 87,
    kStrLocalSystemExists = 89,
    kStrNoStationActive = 93,
    kStrOk = 94,
    kStrHeight = 96,
    kStrName = 97,
    kStrX = 98,
    kStrY = 99,
    kStrZ = 100,
    kStrStationsTaken = 101,        // "%d"
    kStrStationExists = 102,        // "%ls": the name
    kStrWizardCaption = 103,
    kStrInvalidHeight = 113,
    kStrHeightUnrealistic = 114,
    kStrCannotCompute = 123,
    kStrCompute = 60200,            // "Berechnen"
    kStrCancel = 60201,             // "Abbrechen"
    kStrSightAtStation = 60210,     // "%u": the control point, "%g": the shortest sighting in metres
};

// Dialog templates of the station windows.
enum KaVemoStationDialogId : std::uint32_t {
    kDlgFreeStationing = 18,
    kDlgOrientation = 19,
    kDlgWizDefine = 32,
    kDlgWizXAxis = 33,
    kDlgWizLocalSys = 34,
    kDlgWizSelect = 35,
    kDlgWizXAxisFree = 36,
    kDlgForwardIntersection = 37,
};

// The window's texts: DialogTextId(template, control).
std::wstring KaVemoDialogText(std::uint32_t dialogTemplate, std::uint32_t control);

// A message box with the text of id (or the text itself) and the Windows-style type flags; the answer.
int KaVemoMessageBox(std::uint32_t id, unsigned type);
int KaVemoMessageBox(const std::wstring& text, unsigned type);
