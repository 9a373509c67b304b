#include "drivers/leica/CGeoComFormater.h"
#include "core/util/KaNumberText.h"

std::string CGeoComFormater::Request(int32_t rpc, const std::string& parameters)
{
    const int32_t id = m_pending.Register(rpc);
    return StringPrintfC("%%R1Q,%d,%d:%s\r\n", rpc, id, parameters.c_str());
}

std::string CGeoComFormater::SetLaserpointer(bool on)
{
    return Request(kLaserpointer, on ? "1" : "0");
}

std::string CGeoComFormater::StartController(int mode)
{
    return Request(kStartController, std::to_string(mode));
}

std::string CGeoComFormater::StopController(int mode)
{
    return Request(kStopController, std::to_string(mode));
}

std::string CGeoComFormater::SetVelocity(double horizontal, double vertical)
{
    return Request(kSetVelocity, StringPrintfC("%.5f,%.5f", horizontal, vertical));
}

std::string CGeoComFormater::LockIn()
{
    return Request(kLockIn, "");
}

std::string CGeoComFormater::MakePositioning(double hz, double v, int positioningMode, int targetRecognitionMode)
{
    return Request(kMakePositioning,
                   StringPrintfC("%.6f,%.6f,%d,%d,0", hz, v, positioningMode, targetRecognitionMode));
}

std::string CGeoComFormater::SetUserSpiral(double horizontalRange, double verticalRange)
{
    return Request(kSetUserSpiral, StringPrintfC("%.6f,%.6f", horizontalRange, verticalRange));
}

std::string CGeoComFormater::PowerSearchNext(int direction, int swing)
{
    return Request(kPowerSearchNext, StringPrintfC("%d,%d", direction, swing));
}

std::string CGeoComFormater::PowerSearchWindow()
{
    return Request(kPowerSearchWindow, "");
}

std::string CGeoComFormater::MeasDistanceAngle(int distanceMode)
{
    return Request(kMeasDistanceAngle, std::to_string(distanceMode));
}

std::string CGeoComFormater::SearchTarget()
{
    return Request(kSearchTarget, "0");
}

std::string CGeoComFormater::SwitchOn(int startupMode)
{
    return Request(kSwitchOn, std::to_string(startupMode));
}

std::string CGeoComFormater::SetUserLockState(bool on)
{
    return Request(kSetUserLockState, on ? "1" : "0");
}
