#include "drivers/leica/CGeoComProtocol.h"
#include "core/geometry/KaUnit.h"
#include "drivers/leica/CGeoComFormater.h"
#include "drivers/leica/GeoComReply.h"
#include "drivers/leica/GsiRecordParser.h"

namespace {

enum AutomationMode { kNormalPositioning = 0, kNoTargetRecognition = 0 };
enum SearchDirection { kClockwise = 1 };

} // namespace

std::optional<std::string> CGeoComProtocol::ControlCommand(uint32_t type, void* param)
{
    CGeoComFormater formater(m_pending);
    switch (type) {
    case vemo::kInitialise:
        return std::string();
    case vemo::kLaser:
        return formater.SetLaserpointer(ReadSwitch(param));
    case vemo::kPositionAbsolute: {
        const auto [hz, v] = ReadTwoDoubles(param);
        return formater.MakePositioning(hz / kGonPerRadian, v / kGonPerRadian, kNormalPositioning,
                                        kNoTargetRecognition);
    }
    case vemo::kMoveRelative: {
        const auto [horizontal, vertical] = ReadTwoDoubles(param);
        return m_joystick.Move(horizontal, vertical, formater);
    }
    case vemo::kAcknowledge:
        return m_lastWasGsi ? m_settings.AcknowledgeText() : std::string();
    case vemo::kMeasureAngles:
        return formater.MeasDistanceAngle(kAnglesOnly);
    case vemo::kMeasureDistance:
        return formater.MeasDistanceAngle(kDefaultDistance);
    case vemo::kMeasureAll:
        return formater.MeasDistanceAngle(kDefaultDistance);
    case vemo::kSearchTarget:
        return formater.PowerSearchNext(kClockwise, 1);
    case vemo::kReportWindow:
        m_reporter.SetWindow(static_cast<kaplat::WindowHandle>(param));
        return std::string();
    case vemo::kTargetLock: {
        if (!param || !ReadSwitch(param))
            return formater.SetUserLockState(false);
        std::string text = formater.SetUserLockState(true);
        return text + formater.LockIn();
    }
    case vemo::kGiveUpRequests:
        m_pending.GiveUp(CGeoComFormater::kMeasDistanceAngle);
        return std::string();
    case vemo::kVersionBanner:
        return std::string(kBanner);
    default:
        return std::nullopt;
    }
}

int32_t CGeoComProtocol::Convert(const char* text, MeasurementRecord& record, int32_t, int32_t& offset)
{
    m_lastWasGsi = !IsGeoComReply(text);
    if (!m_lastWasGsi)
        return ParseGeoComReply(text, record, m_pending, m_reporter);
    return ParseGsiRecord(text, record, offset, m_settings);
}
