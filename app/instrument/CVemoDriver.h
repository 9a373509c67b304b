#pragma once
// The binding of one instrument driver module: loads it by path, resolves its four entry points and
// forwards every call to it, one call at a time.

#include "drivers/common/KaVemoModule.h"
#include "drivers/common/VemoApi.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

// A driver keeps its texts and its parser state in static storage, so every call into the module, and the
// loading and unloading of it, runs under one lock, and returned texts are copied before it is released.
class CVemoDriver {
public:
    CVemoDriver();
    explicit CVemoDriver(const std::wstring& path);
    virtual ~CVemoDriver();
    CVemoDriver(const CVemoDriver&) = delete;
    CVemoDriver& operator=(const CVemoDriver&) = delete;

    // Frees the module held, then loads the one at path; 0 when it is a driver, else -1 with nothing held.
    // A loaded driver gets the main window as the window for its reports.
    std::int32_t Load(const std::wstring& path);
    // 0, or -1 when the system refused to free the module; nothing is held afterwards either way.
    std::int32_t Unload();
    bool IsValid() const;

    // The module last asked for, also after unloading.
    std::wstring GetPath() const;
    // Why the last load failed.
    std::string GetError() const;

    // The vemo_convert result, or -1 without a driver.
    std::int32_t Convert(const char* text, MeasurementRecord* record, std::int32_t mode, std::int32_t* cursor);
    // Runs the driver's settings dialog: 0, or -1 without a driver.
    std::int32_t Configure();
    // A copy of the driver's text for the command type; nothing without a driver or when it has no text.
    std::optional<std::string> GetControlCommand(std::uint32_t type, void* param);
    // The driver's version text.
    std::optional<std::string> GetBanner();
    // The driver's record: 0, or -1 without a driver, which leaves the record all zero.
    std::int32_t GetDeviceInfo(DeviceInfo& info);
    // 0 without a driver.
    char GetTerminator();
    std::uint32_t GetCapabilities();

private:
    mutable std::recursive_mutex m_lock;
    KaVemoModule m_module;
    std::wstring m_path;
};
