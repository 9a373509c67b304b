// The Trimble driver module, built once for the M5 lines of Trimble instruments and once, with
// KAVEMO_TRIMBLE_GEODIMETER, for the label records of Geodimeter instruments.
#include "drivers/common/KaVemoProtocol.h"
#include "drivers/common/SettingsDialog.h"
#include "drivers/trimble/CTrimbleGeodimeterInterpreter.h"
#include "drivers/trimble/CTrimbleM5Interpreter.h"
#include "drivers/trimble/CTrimbleSettings.h"
#include "drivers/trimble/TrimbleDialogTemplate.h"

namespace {

#ifdef KAVEMO_TRIMBLE_GEODIMETER
constexpr TrimbleBuild kBuild = TrimbleBuild::Geodimeter;
using Interpreter = CTrimbleGeodimeterInterpreter;
constexpr const char* kBanner = "DrvVemoTrimble [Trimble-Geodimeter] Version 1.0.1 (C) 2004-2023 Dravenko.";
#else
constexpr TrimbleBuild kBuild = TrimbleBuild::M5;
using Interpreter = CTrimbleM5Interpreter;
constexpr const char* kBanner = "DrvVemoTrimble [Trimble-M5] Version 1.0.0 (C) 2004-2023 Dravenko.";
#endif

class TrimbleProtocol : public KaVemoProtocol {
public:
    CDriverSettings& Settings() override { return m_settings; }

    std::optional<std::string> ControlCommand(uint32_t type, void* param) override
    {
        if (type == vemo::kVersionBanner)
            return kBanner;
        return ConfiguredCommand(m_settings, type, param);
    }

    // An M5 text is one reply, ended by the record terminator: the offset is neither read nor moved. Geodimeter
    // label lines are read from the offset on, one point at a time, and the offset moves to the next point
    // when one follows.
    int32_t Convert(const char* text, MeasurementRecord& record, int32_t, int32_t& offset) override
    {
#ifdef KAVEMO_TRIMBLE_GEODIMETER
        const Interpreter reply(text, m_settings.Device().terminator, static_cast<std::size_t>(offset));
#else
        const Interpreter reply(text, m_settings.Device().terminator);
#endif
        int32_t result = reply.Fill(record);
        if (const std::optional<std::size_t> next = reply.NextRecord()) {
            offset = static_cast<int32_t>(*next);
            result |= vemo::kMoreRecords;
        }
        return result;
    }

    int32_t Configure() override { return RunSettingsDialog(m_settings, TrimbleDialogTemplate(kBuild)); }

private:
    CTrimbleSettings m_settings{kBuild};
};

TrimbleProtocol g_protocol;

} // namespace

KaVemoProtocol& KaVemoModuleProtocol()
{
    return g_protocol;
}
