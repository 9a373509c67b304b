#pragma once
// The German string table that every driver module carries for its settings dialog, and the lookup that
// prefers the driver's language module.

#include "langres/KaResourceLibrary.h"

#include <cstdint>
#include <string>

enum DriverStringId : uint32_t {
    kStrTerminator = 1,
    kStrCodeId = 2,
    kStrCodeDistance = 3,
    kStrCodeHorizontalAngle = 4,
    kStrCodeVerticalAngle = 5,
    kStrCodeReflectorHeight = 6,
    kStrInstrumentHeight = 7,
    kStrCode1 = 8,
    kStrCode2 = 9,
    kStrCommandInit = 18,
    kStrCommandAck = 19,
    kStrCommandLaserOn = 20,
    kStrCommandLaserOff = 21,
    kStrCommandPosition = 22,
    kStrCommandPositionRelative = 23,
    kStrCommandMeasureAngles = 24,
    kStrCommandMeasureDistance = 25,
    kStrCommandMeasureAll = 26,
    kStrAbsDistanceError = 27,
    kStrRelDistanceError = 28,
    kStrAngleError = 29,
    kStrParallelOffset = 30,
    kStrReceivedData = 31,
    kStrSentData = 32,
    kStrDeviceParameters = 34,
    kStrTitle = 35, // each driver's own dialog title
    kStrCommunication = 36,
    kStrEndOfText = 37,
    kStrEnterNumber = 38,     // an item's message for a text that is no number
    kStrEnterTerminator = 39, // the end-of-text item's message for an empty character
    kStrLanguageName = 61000, // "Deutsch"
};

// Texts of the settings dialog's window (dialog 153): DialogTextId-style ids, template * 1000000 + control.
enum DriverDialogTextId : uint32_t {
    kDlgTextProperty = 153001090, // "Eigenschaft:"
    kDlgTextValue = 153001089,    // "Wert:"
    kDlgTextReset = 153001016,    // "Rücksetzen"
    kDlgTextCancel = 153000002,   // "Abbrechen"
    kDlgTextOk = 153000001,       // "OK"
};

// The text of a string id from the driver's language module, else the German one; empty for an id neither
// has (the title among the German ones: each driver has its own).
std::wstring DriverString(uint32_t id);

// Where the driver's texts come from once its language module is loaded.
KaResourceLibrary& DriverResourceLibrary();
