#pragma once
// The contract between an instrument driver module and the program that loads it: the two records that
// cross the boundary, the command types, the capability and record flag bits, the horizontal angle
// convention and the four entry points.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// The device description a driver hands out; stored whole as the registry value "DEVICEINFO".
struct DeviceInfo {
    uint8_t reserved[128];
    uint32_t capabilities;
    double parallelOffset;      // stored mm, delivered m
    double absDistanceError;    // stored mm, delivered m
    double relDistanceErrorPpm; // ppm
    double angleError;          // stored mgon, delivered gon
    char terminator;            // ends one record of received data
};

// One measurement, filled by vemo_convert; the caller owns it.
struct MeasurementRecord {
    uint32_t flags; // which fields hold values; 0 = no measurement
    int32_t pointNumber;
    double hz; // radians, 5π/2 minus the instrument's reading
    double v;  // zenith angle, radians
    double slopeDistance;
    int32_t code1;
    int32_t code2;
    double reflectorHeight;
    double instrumentHeight;
    int32_t instrumentError; // with flag 0x100
    uint32_t refusedFields;  // with flag 0x1000: the value flags whose values were not taken (left in their fields)
    char pointName[32];      // with flag 0x200: the instrument's point id when it is no number, NUL-ended
    char refusedText[32];    // with flag 0x1000: a value the driver could not read, as sent ("Hz 12.3 DMS"), NUL-ended
    uint8_t reserved[956];
};

#pragma pack(pop)

static_assert(sizeof(DeviceInfo) == 165);
static_assert(offsetof(DeviceInfo, capabilities) == 128);
static_assert(offsetof(DeviceInfo, parallelOffset) == 132);
static_assert(offsetof(DeviceInfo, absDistanceError) == 140);
static_assert(offsetof(DeviceInfo, relDistanceErrorPpm) == 148);
static_assert(offsetof(DeviceInfo, angleError) == 156);
static_assert(offsetof(DeviceInfo, terminator) == 164);

static_assert(sizeof(MeasurementRecord) == 1084);
static_assert(offsetof(MeasurementRecord, pointNumber) == 4);
static_assert(offsetof(MeasurementRecord, hz) == 8);
static_assert(offsetof(MeasurementRecord, v) == 16);
static_assert(offsetof(MeasurementRecord, slopeDistance) == 24);
static_assert(offsetof(MeasurementRecord, code1) == 32);
static_assert(offsetof(MeasurementRecord, code2) == 36);
static_assert(offsetof(MeasurementRecord, reflectorHeight) == 40);
static_assert(offsetof(MeasurementRecord, instrumentHeight) == 48);
static_assert(offsetof(MeasurementRecord, instrumentError) == 56);
static_assert(offsetof(MeasurementRecord, refusedFields) == 60);
static_assert(offsetof(MeasurementRecord, pointName) == 64);
static_assert(offsetof(MeasurementRecord, refusedText) == 96);
static_assert(offsetof(MeasurementRecord, reserved) == 128);

namespace vemo {

// Command types of vemo_get_control_cmd, with what param points to.
enum CommandType : uint32_t {
    kInitialise = 0,
    kLaser = 1,            // int: non-zero on, 0 off
    kPositionAbsolute = 2, // two doubles: horizontal direction and zenith angle in gon
    kMoveRelative = 3,     // two doubles: horizontal and vertical rate in -1 ... 1
    kAcknowledge = 4,
    kMeasureAngles = 5,   // REC
    kMeasureDistance = 6, // DIST
    kMeasureAll = 7,      // ALL
    kSearchTarget = 8,
    kReportWindow = 9, // param is the window handle itself
    kTargetLock = 10,  // int: non-zero on, 0 off
    // The program gave up the measurement requests sent so far (no answer in time): a driver that matches
    // replies to requests takes their answers as late from now on. The text returned is not sent.
    kGiveUpRequests = 20,
    kVersionBanner = 9999,
};

// Bits of DeviceInfo::capabilities.
enum Capability : uint32_t {
    kCapLaser = 0x01,
    kCapPositioning = 0x02,
    kCapReserved = 0x04,
    kCapAcknowledge = 0x08,
    kCapMeasureAngles = 0x10,
    kCapMeasureDistance = 0x20,
    kCapMeasureAll = 0x40,
    kCapGeoCom = 0x80,
    kCapRemoteControl = 0x100,
};

// Bits of MeasurementRecord::flags.
enum RecordFlag : uint32_t {
    kHasPointNumber = 0x01,
    kHasHz = 0x02,
    kHasV = 0x04,
    kHasSlopeDistance = 0x08,
    kHasCode1 = 0x10,
    kHasCode2 = 0x20,
    kHasReflectorHeight = 0x40,
    kHasInstrumentHeight = 0x80,
    kInstrumentError = 0x100, // instrumentError holds the instrument's error; the record is not acknowledged
    kHasPointName = 0x200,    // pointName holds the point's id as the instrument sent it (letters in it)
    // The record answers a measurement request that the driver matched by the request's transaction; it
    // may hold no value when the instrument reported an error instead.
    kAnswersRequest = 0x400,
    kLateAnswer = 0x800, // the record answers a request that was given up (kGiveUpRequests); it holds no value
    // The reply held values that were not taken, impossible or unreadable (refusedFields, refusedText); the
    // record keeps its other values, and holds none when no measured value was left.
    kRefused = 0x1000,
};

// The flags of the measured values; a record without any of them is no measurement of a point.
inline constexpr uint32_t kMeasuredValues = kHasHz | kHasV | kHasSlopeDistance;

// Bits of the result of vemo_convert.
enum ConvertResult : int32_t {
    kConverted = 1,  // a measurement was produced
    kMoreRecords = 2, // another record follows in the same text
    // The driver failed inside (the record is all zero, the offset unchanged). Negative, with neither bit
    // above set, so a caller that only looks at the bits sees no measurement and no further record.
    kConvertFailed = INT32_MIN,
};

// A driver stores the instrument's horizontal reading as 5π/2 minus the reading, not reduced to one turn.
inline constexpr double kHzConventionOffset = 7.853981633974483;

constexpr double HzFromReading(double readingRadians)
{
    return kHzConventionOffset - readingRadians;
}

} // namespace vemo

using VemoGetDeviceInfoFn = int32_t (*)(DeviceInfo* info);
using VemoGetControlCmdFn = const char* (*)(uint32_t type, void* param);
using VemoConvertFn = int32_t (*)(const char* text, MeasurementRecord* record, int32_t mode, int32_t* offset);
using VemoConfigureFn = int32_t (*)();

// The entry points every driver module exports under these names. vemo_get_device_info returns 0 (-1 for a
// null record); vemo_get_control_cmd returns null for types 1, 2 and 3 without a param; vemo_convert returns 0
// for a null text or record and for an offset outside the text, and drops the impossible values of a record,
// marking it kRefused (without kConverted when no measured value is left; see VemoRecordCheck.h). No
// exception leaves them: a driver that fails inside gives -1 (device info, configure), null (control command) or kConvertFailed (convert).
extern "C" {
__attribute__((visibility("default"))) int32_t vemo_get_device_info(DeviceInfo* info);
__attribute__((visibility("default"))) const char* vemo_get_control_cmd(uint32_t type, void* param);
__attribute__((visibility("default"))) int32_t vemo_convert(const char* text, MeasurementRecord* record,
                                                            int32_t mode, int32_t* offset);
__attribute__((visibility("default"))) int32_t vemo_configure();
}
