#include "app/ui/instrument/KaLinkFaultText.h"

#include "app/ui/text/KaVemoStrings.h"
#include "core/util/KaNumberText.h"
#include "drivers/common/VemoApi.h"

std::wstring KaLinkFaultText::CommandName(std::uint32_t command)
{
    switch (command) {
    case vemo::kMeasureAngles:
        return KaVemoString(kStrMeasureRec);
    case vemo::kMeasureDistance:
        return KaVemoString(kStrMeasureDist);
    case vemo::kMeasureAll:
        return KaVemoString(kStrMeasureAll);
    default:
        return std::to_wstring(command);
    }
}

std::wstring KaLinkFaultText::Text(const KaLinkWatch::Fault& fault, const std::wstring& port)
{
    switch (fault.state) {
    case KaLinkWatch::State::NoAnswer:
        return StringPrintfC(KaVemoString(kStrLinkNoAnswer).c_str(), port.c_str(), CommandName(fault.command).c_str(),
                             fault.waited.count() / 1000.0);
    case KaLinkWatch::State::DeviceGone:
        return StringPrintfC(KaVemoString(kStrLinkLost).c_str(), port.c_str());
    case KaLinkWatch::State::Ok:
        break;
    }
    return {};
}
