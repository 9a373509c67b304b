// The four entry points of a driver module, forwarding to the module's protocol object. They guard what the
// loading program hands over, convert the device values to delivered units and keep the returned text. No
// exception leaves them: each returns its failure value instead.
#include "drivers/common/CDriverSettings.h"
#include "drivers/common/KaVemoProtocol.h"
#include "drivers/common/VemoRecordCheck.h"

#include "core/points/KaCalcResidualMultiline.h"
#include "platform/ModuleBorder.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kMaxCommandBuffer = 512;
char g_commandBuffer[kMaxCommandBuffer];

// Called once when the module is loaded, so that loading a driver loads the core library with it.
[[maybe_unused]] const double g_coreBinding = KaCalcResidualMultiline(nullptr, 10, 11.1212, 34.234);

bool NeedsParam(uint32_t type)
{
    return type == vemo::kLaser || type == vemo::kPositionAbsolute || type == vemo::kMoveRelative;
}

} // namespace

extern "C" int32_t vemo_get_device_info(DeviceInfo* info)
{
    if (!info)
        return -1;
    return kaplat::CatchAtBorder("vemo_get_device_info", int32_t{-1}, [info] {
        const DeviceInfo delivered = KaVemoModuleProtocol().Settings().DeliveredDevice();
        std::memcpy(info, &delivered, sizeof delivered);
        return int32_t{0};
    });
}

extern "C" const char* vemo_get_control_cmd(uint32_t type, void* param)
{
    return kaplat::CatchAtBorder("vemo_get_control_cmd", static_cast<const char*>(nullptr),
                                 [type, param]() -> const char* {
        KaVemoProtocol& protocol = KaVemoModuleProtocol();
        const std::size_t size = std::clamp<std::size_t>(protocol.CommandBufferSize(), 1, kMaxCommandBuffer);
        g_commandBuffer[size - 1] = '\0';
        if (NeedsParam(type) && !param)
            return nullptr;
        const auto text = protocol.ControlCommand(type, param);
        if (!text)
            return nullptr;
        const std::size_t length = std::min({text->size(), std::strlen(text->c_str()), size - 1});
        std::memcpy(g_commandBuffer, text->data(), length);
        g_commandBuffer[length] = '\0';
        return g_commandBuffer;
    });
}

extern "C" int32_t vemo_convert(const char* text, MeasurementRecord* record, int32_t mode, int32_t* offset)
{
    if (!text || !record)
        return 0;
    std::memset(record, 0, sizeof *record);
    int32_t start = 0;
    int32_t& position = offset ? *offset : start;
    // Inside the text means no terminating NUL before the offset; the offset may stand on the NUL itself.
    if (position < 0 || std::memchr(text, '\0', static_cast<std::size_t>(position)) != nullptr)
        return 0;
    const int32_t begin = position;
    const int32_t result = kaplat::CatchAtBorder("vemo_convert", int32_t{vemo::kConvertFailed}, [&] {
        return KaVemoModuleProtocol().Convert(text, *record, mode, position);
    });
    // A conversion that failed half way leaves no half-filled record and no moved offset behind.
    if (result == vemo::kConvertFailed) {
        std::memset(record, 0, sizeof *record);
        position = begin;
        return result;
    }
    // A reply keeps its possible values; one left without a measured value gives no measurement. The records
    // after it in the text still count.
    if (VemoRecordCheck::Refuse(*record) && !VemoRecordCheck::HasMeasuredValue(*record))
        return result & ~vemo::kConverted;
    return result;
}

extern "C" int32_t vemo_configure()
{
    return kaplat::CatchAtBorder("vemo_configure", int32_t{-1}, [] { return KaVemoModuleProtocol().Configure(); });
}
