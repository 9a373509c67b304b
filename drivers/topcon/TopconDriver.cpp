// The Topcon driver module: configured command blocks out, reply frames in.
#include "drivers/common/KaVemoProtocol.h"
#include "drivers/common/SettingsDialog.h"
#include "drivers/topcon/CTopconSettings.h"
#include "drivers/topcon/TopconDialogTemplate.h"
#include "drivers/topcon/TopconReply.h"

namespace {

constexpr const char* kBanner = "DrvVemoTopcon Version 1.0.1 (C) 2004-2023 Dravenko.";

class TopconProtocol : public KaVemoProtocol {
public:
    CDriverSettings& Settings() override { return m_settings; }

    // The positioning texts are kept and edited but not sent: types 2 and 3 give nothing.
    std::optional<std::string> ControlCommand(uint32_t type, void* param) override
    {
        if (type == vemo::kVersionBanner)
            return kBanner;
        return ConfiguredCommand(m_settings, type, param);
    }

    int32_t Convert(const char* text, MeasurementRecord& record, int32_t, int32_t& offset) override
    {
        return ConvertTopconReply(text, record, offset);
    }

    int32_t Configure() override { return RunSettingsDialog(m_settings, TopconDialogTemplate()); }

private:
    CTopconSettings m_settings;
};

TopconProtocol g_protocol;

} // namespace

KaVemoProtocol& KaVemoModuleProtocol()
{
    return g_protocol;
}
