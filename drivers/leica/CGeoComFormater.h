#pragma once
// Builds GeoCOM requests in ASCII form, "%R1Q,<RPC>,<transaction>:<parameters>\r\n", each with a fresh
// transaction identifier from the pending table. Numbers are written with a decimal point.

#include "drivers/leica/CGeoComRPCStack.h"

#include <string>

class CGeoComFormater {
public:
    // RPC numbers of the requests.
    enum Rpc : int32_t {
        kSwitchOn = 111,
        kLaserpointer = 1004,
        kStartController = 6001,
        kStopController = 6002,
        kSetVelocity = 6004,
        kLockIn = 9013,
        kMakePositioning = 9027,
        kSetUserSpiral = 9041,
        kPowerSearchNext = 9051,
        kPowerSearchWindow = 9052,
        kMeasDistanceAngle = 17017,
        kSearchTarget = 17020,
        kSetUserLockState = 18007,
    };

    explicit CGeoComFormater(CGeoComRPCStack& pending) : m_pending(pending) {}
    virtual ~CGeoComFormater() = default;

    std::string SetLaserpointer(bool on);
    std::string StartController(int mode);
    std::string StopController(int mode);
    // Rates in radians per second.
    std::string SetVelocity(double horizontal, double vertical);
    std::string LockIn();
    // Angles in radians.
    std::string MakePositioning(double hz, double v, int positioningMode, int targetRecognitionMode);
    std::string SetUserSpiral(double horizontalRange, double verticalRange);
    std::string PowerSearchNext(int direction, int swing);
    std::string PowerSearchWindow();
    std::string MeasDistanceAngle(int distanceMode);
    std::string SearchTarget();
    std::string SwitchOn(int startupMode);
    std::string SetUserLockState(bool on);

private:
    std::string Request(int32_t rpc, const std::string& parameters);

    CGeoComRPCStack& m_pending;
};
