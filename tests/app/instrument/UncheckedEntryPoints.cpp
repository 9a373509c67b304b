// The four entry points without the common check of the records: the records pass as the protocol fills them,
// impossible values included, as from a driver that does not check them. The program's own checks are tested
// with it.
#include "drivers/common/CDriverSettings.h"
#include "drivers/common/KaVemoProtocol.h"

#include <cstring>
#include <string>

extern "C" int32_t vemo_get_device_info(DeviceInfo* info)
{
    if (!info)
        return -1;
    const DeviceInfo delivered = KaVemoModuleProtocol().Settings().DeliveredDevice();
    std::memcpy(info, &delivered, sizeof delivered);
    return 0;
}

extern "C" const char* vemo_get_control_cmd(uint32_t type, void* param)
{
    static std::string text;
    const auto command = KaVemoModuleProtocol().ControlCommand(type, param);
    if (!command)
        return nullptr;
    text = *command;
    return text.c_str();
}

extern "C" int32_t vemo_convert(const char* text, MeasurementRecord* record, int32_t mode, int32_t* offset)
{
    if (!text || !record)
        return 0;
    std::memset(record, 0, sizeof *record);
    int32_t start = 0;
    return KaVemoModuleProtocol().Convert(text, *record, mode, offset ? *offset : start);
}

extern "C" int32_t vemo_configure()
{
    return 0;
}
