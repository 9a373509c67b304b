#pragma once
// The German string table that every driver module carries for its settings dialog.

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
};

// The text of a string id; empty for an id the table lacks (the title among them).
std::wstring DriverString(uint32_t id);
