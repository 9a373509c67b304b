// Driver module for the instrument tests: line commands ending in CR LF, records ending in CR.
// "M <point> <hz gon> <v gon> <distance>" is a measurement; "E <error> <point> <hz gon> <v gon> <distance>" the
// same with the instrument's error number; anything else is no record. A record followed by more text reports
// that more records follow. "S <point>" is a damaged record: it reports more records without moving on.
#include "drivers/common/CDriverSettings.h"
#include "drivers/common/KaVemoProtocol.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace {

DriverSettingsLayout LineTestLayout()
{
    DriverSettingsLayout layout;
    layout.driverKey = "LineTestDriver";
    layout.texts = {
        {"ACK", "ACK\\r\\n", vemo::kCapAcknowledge},
        {"LASERON", "L1\\r\\n", vemo::kCapLaser},
        {"LASEROFF", "L0\\r\\n"},
        {"INIT", "INIT\\r\\n"},
        {"GETMEASREC", "REC\\r\\n", vemo::kCapMeasureAngles},
        {"GETMEASDIST", "DIST\\r\\n", vemo::kCapMeasureDistance},
        {"GETMEASALL", "ALL\\r\\n", vemo::kCapMeasureAll},
    };
    layout.defaultDevice.terminator = '\r';
    layout.defaultDevice.parallelOffset = 25; // mm
    return layout;
}

class LineTestProtocol : public KaVemoProtocol {
public:
    CDriverSettings& Settings() override { return m_settings; }

    std::optional<std::string> ControlCommand(uint32_t type, void* param) override
    {
        static const std::map<uint32_t, const char*> configured = {
            {vemo::kInitialise, "INIT"},        {vemo::kAcknowledge, "ACK"},
            {vemo::kMeasureAngles, "GETMEASREC"}, {vemo::kMeasureDistance, "GETMEASDIST"},
            {vemo::kMeasureAll, "GETMEASALL"},
        };
        if (const auto it = configured.find(type); it != configured.end())
            return m_settings.Decoded(it->second);
        char text[96];
        switch (type) {
        case vemo::kLaser:
            return m_settings.Decoded(ReadSwitch(param) ? "LASERON" : "LASEROFF");
        case vemo::kPositionAbsolute:
        case vemo::kMoveRelative: {
            const auto [a, b] = ReadTwoDoubles(param);
            std::snprintf(text, sizeof text, "%s %.4f %.4f\r\n", type == vemo::kMoveRelative ? "MOVE" : "POS", a, b);
            return text;
        }
        case vemo::kSearchTarget:
            return "SEARCH\r\n";
        case vemo::kReportWindow: // a text the program must not send
            return "WINDOW\r\n";
        case vemo::kTargetLock:
            return param && ReadSwitch(param) ? "LOCK 1\r\n" : "LOCK 0\r\n";
        case vemo::kVersionBanner:
            return "DrvVemoLineTest Version 1.0.0 (C) Dravenko.";
        default:
            return std::nullopt;
        }
    }

    int32_t Convert(const char* text, MeasurementRecord& record, int32_t, int32_t& offset) override
    {
        const char* p = text + offset;
        int error = 0, point = 0, consumed = 0;
        double hz = 0, v = 0, distance = 0;
        if (std::sscanf(p, " S %d", &point) == 1) {
            record.flags = vemo::kHasPointNumber;
            record.pointNumber = point;
            return vemo::kConverted | vemo::kMoreRecords;
        }
        if (std::sscanf(p, " M %d %lf %lf %lf%n", &point, &hz, &v, &distance, &consumed) == 4)
            record.flags = 0;
        else if (std::sscanf(p, " E %d %d %lf %lf %lf%n", &error, &point, &hz, &v, &distance, &consumed) == 5)
            record.flags = vemo::kInstrumentError;
        else
            return 0;
        record.flags |= vemo::kHasPointNumber | vemo::kHasHz | vemo::kHasV | vemo::kHasSlopeDistance;
        record.pointNumber = point;
        record.hz = vemo::HzFromReading(hz * M_PI / 200);
        record.v = v * M_PI / 200;
        record.slopeDistance = distance;
        record.instrumentError = error;
        offset += consumed;
        int rest = 0;
        std::sscanf(text + offset, " %n", &rest);
        return text[offset + rest] ? vemo::kConverted | vemo::kMoreRecords : vemo::kConverted;
    }

    int32_t Configure() override { return 0; }

private:
    CDriverSettings m_settings{LineTestLayout()};
};

LineTestProtocol g_protocol;

} // namespace

KaVemoProtocol& KaVemoModuleProtocol()
{
    return g_protocol;
}
