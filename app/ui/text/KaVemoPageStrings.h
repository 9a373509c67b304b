#pragma once
// String ids of the measurement, points, stake-out and planes pages, looked up with KaVemoString.

#include "app/ui/text/KaVemoStationStrings.h"
#include "app/ui/text/KaVemoStrings.h"

enum KaVemoPageStringId : std::uint32_t {
    kStrPageComputeError = 124,     // "Bei der Berechnung ist ein Fehler aufgetreten."
    kStrPageProjectionTooFar = 126, // "%1": the signed distance of the projection, "%.3f"
    kStrPageStationText = 60300,    // "%ls  [X=%.3f  Y=%.3f  Z=%.3f]"
};

// Controls of the measurement page (template 28) whose texts are looked up.
enum KaVemoMeasurementControl : std::uint32_t {
    kCtrlMeasureModeGroup = 1130,
    kCtrlMeasurePolar = 1103,
    kCtrlMeasureReflectorLabel = 1135,
    kCtrlMeasureLongOffsetLabel = 1126,
    kCtrlMeasurePlane = 1096,
    kCtrlMeasurePlane2D = 1017,
    kCtrlMeasureForward = 1108,
    kCtrlMeasureProjectionGroup = 1134,
    kCtrlMeasureProjection = 1023,
    kCtrlMeasureProjection2D = 1024,
    kCtrlMeasureMaxError = 1166,
    kCtrlMeasureShiftGroup = 1107,
    kCtrlMeasureShiftX = 1138,
    kCtrlMeasureShiftY = 1139,
    kCtrlMeasureShiftZ = 1140,
    kCtrlMeasureNumberGroup = 1124,
    kCtrlMeasureManualId = 1020,
    kCtrlMeasureCodeLabel = 1120,
    kCtrlMeasureStationLabel = 1121,
};

// Controls of the stake-out page whose texts are looked up.
enum KaVemoStakeOutControl : std::uint32_t {
    kCtrlStakeComputedGroup = 1192,
    kCtrlStakeGivenGroup = 1194,
    kCtrlStakeHz = 1186,
    kCtrlStakeV = 1076,
    kCtrlStakeDistance = 1183,
    kCtrlStakeDx = 1055,
    kCtrlStakeDy = 1057,
    kCtrlStakeDz = 1056,
    kCtrlStakeReflector = 1175,
    kCtrlStakeLongOffset = 1044,
    kCtrlViewLabel = 1137,
    kCtrlViewList = 1100,
    kCtrlViewGraphic = 1099,
    kCtrlStakeTakePoints = 1001,
};

// Controls and menu commands of the points page whose texts are looked up.
enum KaVemoPointsControl : std::uint32_t {
    kCtrlPointsOptions = 1005,
    kCmdPointsClear = 32773,
    kCmdPointsImport = 32772,
    kCmdPointsSaveAs = 32780,
    kCmdPointsPosition = 32775,
    kCmdPointsTakeAsStation = 32781,
};

// Controls and menu commands of the planes page whose texts are looked up (the view switch as on the
// stake-out page).
enum KaVemoPlanesControl : std::uint32_t {
    kCtrlPlanesOptions = 1005,
    kCmdPlanesDefine = 32774,
};
