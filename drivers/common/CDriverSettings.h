#pragma once
// The settings object of a driver module: configured command texts, kept as the user types them (escaped)
// and decoded for sending, and the device record in stored units; read from the driver's registry key
// when built and written back when destroyed.

#include "drivers/common/VemoApi.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One configured text: its registry value name (also its command name), its default as typed, the
// capability bit it gives when configured, and whether it is escaped (decoded before use).
struct DriverText {
    std::string name;
    std::string defaultText;
    uint32_t capability = 0;
    bool escaped = true;
};

struct DriverSettingsLayout {
    std::string driverKey; // the key below Software\Dravenko\KaVemoV9\Drivers
    std::vector<DriverText> texts; // in the order of loading and saving
    DeviceInfo defaultDevice{};
    std::string terminatorText; // a text whose first decoded character, when there is one, is the terminator
    uint32_t fixedCapabilities = 0;
    bool defaultsKeepReserved = false; // SetDefaults leaves the reserved bytes of the device record alone
};

class CDriverSettings {
public:
    static constexpr const wchar_t* kDriversKey = L"Software\\Dravenko\\KaVemoV9\\Drivers\\";

    // Defaults, decoding, the registry, decoding again.
    explicit CDriverSettings(DriverSettingsLayout layout);
    // Saves. A save that fails or throws is reported to the debug output: the module is being unloaded, so
    // nobody can look at a result and nothing may leave it.
    virtual ~CDriverSettings();
    CDriverSettings(const CDriverSettings&) = delete;
    CDriverSettings& operator=(const CDriverSettings&) = delete;

    void SetDefaults();
    void DecodeCommands();
    // Values that are missing or of another type (or size) keep the current ones; then decodes.
    void Load();
    // Writes every value, creating the key when it is missing; false when a value could not be stored.
    bool Save() const;

    // The text as typed (what the dialog edits) and as sent. An unknown name throws std::out_of_range.
    std::string& Text(std::string_view name);
    const std::string& Text(std::string_view name) const;
    const std::string& Decoded(std::string_view name) const;
    // The text as SetDefaults sets it. An unknown name throws std::out_of_range.
    const std::string& DefaultText(std::string_view name) const { return Find(name).layout.defaultText; }
    // A command counts as configured when its typed text is not empty.
    static bool HasCommand(const std::string& text) { return !text.empty(); }

    // The record is packed: copy its doubles rather than binding pointers or references to them.
    DeviceInfo& Device() { return m_device; }
    const DeviceInfo& Device() const { return m_device; }
    // The device record as SetDefaults sets it, reserved bytes aside.
    const DeviceInfo& DefaultDevice() const { return m_layout.defaultDevice; }
    // The fixed bits and the bits of the configured texts.
    uint32_t Capabilities() const;
    // The device record as vemo_get_device_info hands it out: lengths in metres, the angle error in gon, the
    // capability bits ORed in.
    DeviceInfo DeliveredDevice() const;
    std::wstring KeyPath() const;

private:
    struct Entry {
        DriverText layout;
        std::string text;
        std::string decoded;
    };
    const Entry& Find(std::string_view name) const;

    DriverSettingsLayout m_layout;
    std::vector<Entry> m_entries;
    DeviceInfo m_device{};
};
