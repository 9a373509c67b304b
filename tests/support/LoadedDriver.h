#pragma once
// A driver module loaded by path for a test, with its entry points wrapped for short checks.

#include "drivers/common/KaVemoModule.h"

#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

namespace kasotest {

class LoadedDriver {
public:
    explicit LoadedDriver(std::string path) : m_path(std::move(path)) { Load(); }
    ~LoadedDriver() { m_module.Unload(); }
    LoadedDriver(const LoadedDriver&) = delete;
    LoadedDriver& operator=(const LoadedDriver&) = delete;

    // Loading (again) reads the settings, unloading saves them; throws when the module is no driver.
    void Load()
    {
        if (!m_module.Load(m_path))
            throw std::runtime_error("cannot load " + m_path + ": " + m_module.Error());
    }
    bool Unload() { return m_module.Unload(); }

    std::optional<std::string> Command(uint32_t type, void* param = nullptr) const
    {
        const char* text = m_module.GetControlCmd()(type, param);
        return text ? std::optional<std::string>(text) : std::nullopt;
    }

    DeviceInfo Info() const
    {
        DeviceInfo info;
        std::memset(&info, 0xFF, sizeof info);
        if (m_module.GetDeviceInfo()(&info) != 0)
            throw std::runtime_error("vemo_get_device_info failed");
        return info;
    }

    // As the program calls it for a received record: mode -1 and an offset of 0 unless one is given.
    int32_t Convert(const char* text, MeasurementRecord& record, int32_t* offset = nullptr) const
    {
        int32_t start = 0;
        return m_module.Convert()(text, &record, -1, offset ? offset : &start);
    }

    int32_t Configure() const { return m_module.Configure()(); }

private:
    std::string m_path;
    KaVemoModule m_module;
};

} // namespace kasotest
