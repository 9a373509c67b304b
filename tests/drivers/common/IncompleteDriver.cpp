// A module that lacks vemo_configure and therefore is no driver.
#include <cstdint>

struct DeviceInfo;
struct MeasurementRecord;

extern "C" __attribute__((visibility("default"))) int32_t vemo_get_device_info(DeviceInfo*)
{
    return 0;
}

extern "C" __attribute__((visibility("default"))) const char* vemo_get_control_cmd(uint32_t, void*)
{
    return nullptr;
}

extern "C" __attribute__((visibility("default"))) int32_t vemo_convert(const char*, MeasurementRecord*, int32_t,
                                                                       int32_t*)
{
    return 0;
}
