// Driver module built only for the tests: command texts like the Trimble M5 build and replies of the form
// "<Hz gon> <V gon> <SD m>;", several to a text. Its configure entry stands in for the settings dialog. It fails
// inside on purpose for the texts "throw" and "throw int" and for command type kThrowingCommand.
#include "drivers/common/CDriverSettings.h"
#include "drivers/common/KaVemoProtocol.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

constexpr uint32_t kThrowingCommand = 4711;

DriverSettingsLayout TestLayout()
{
    DriverSettingsLayout layout;
    layout.driverKey = "TestDriver";
    layout.texts = {
        {"ACK", "", vemo::kCapAcknowledge},
        {"LASERON", "?\\r\\n", vemo::kCapLaser},
        {"LASEROFF", "?\\r\\n"},
        {"INIT", ""},
        {"GETMEASREC", "FMW\\r", vemo::kCapMeasureAngles},
        {"GETMEASDIST", "FMD\\r", vemo::kCapMeasureDistance},
        {"GETMEASALL", "FMS\\r", vemo::kCapMeasureAll},
    };
    layout.defaultDevice.terminator = '\r';
    return layout;
}

const char* SkipBlanks(const char* p)
{
    while (*p == ' ' || *p == '\r' || *p == '\n')
        ++p;
    return p;
}

bool ReadNumber(const char*& p, double& value)
{
    p = SkipBlanks(p);
    auto [end, ec] = std::from_chars(p, p + std::strlen(p), value);
    if (ec != std::errc())
        return false;
    p = end;
    return true;
}

class TestProtocol : public KaVemoProtocol {
public:
    CDriverSettings& Settings() override { return m_settings; }

    std::optional<std::string> ControlCommand(uint32_t type, void* param) override
    {
        char text[64];
        switch (type) {
        case vemo::kPositionAbsolute:
        case vemo::kMoveRelative: {
            const auto [a, b] = ReadTwoDoubles(param);
            std::snprintf(text, sizeof text, "%s %.4f %.4f", type == vemo::kMoveRelative ? "MOVE" : "POS", a, b);
            return text;
        }
        case vemo::kVersionBanner:
            return "DrvVemoTest Version 1.2.3 (C) Dravenko.";
        case kThrowingCommand:
            throw std::logic_error("no text for this command");
        default:
            return ConfiguredCommand(m_settings, type, param);
        }
    }

    int32_t Convert(const char* text, MeasurementRecord& record, int32_t, int32_t& offset) override
    {
        const char* p = text + offset;
        if (std::strcmp(p, "throw") == 0 || std::strcmp(p, "throw int") == 0) {
            // Half a record and a moved offset are left behind, as by a parser that gives up half way.
            record.flags = vemo::kHasHz;
            ++offset;
            if (std::strcmp(p, "throw int") == 0)
                throw 42;
            throw std::runtime_error("the reply cannot be converted");
        }
        double hz = 0, v = 0, sd = 0;
        if (!ReadNumber(p, hz) || !ReadNumber(p, v) || !ReadNumber(p, sd) || *(p = SkipBlanks(p)) != ';')
            return 0;
        record.hz = vemo::HzFromReading(hz * M_PI / 200);
        record.v = v * M_PI / 200;
        record.slopeDistance = sd;
        record.flags = vemo::kHasHz | vemo::kHasV | vemo::kHasSlopeDistance;
        offset = static_cast<int32_t>(p + 1 - text);
        return vemo::kConverted | (*SkipBlanks(p + 1) ? vemo::kMoreRecords : 0);
    }

    // One confirmed edit: a new REC text and one more mgon of angle error.
    int32_t Configure() override
    {
        m_settings.Text("GETMEASREC") = "EDIT\\r";
        m_settings.Device().angleError += 1;
        m_settings.DecodeCommands();
        return 0;
    }

private:
    CDriverSettings m_settings{TestLayout()};
};

TestProtocol g_protocol;

} // namespace

KaVemoProtocol& KaVemoModuleProtocol()
{
    return g_protocol;
}
