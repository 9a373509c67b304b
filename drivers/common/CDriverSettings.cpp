#include "drivers/common/CDriverSettings.h"
#include "core/util/KaTextCodec.h"
#include "drivers/common/CRegistry.h"
#include "drivers/common/UnescapeCommandText.h"
#include "platform/DebugOutput.h"
#include "platform/ModuleBorder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

CDriverSettings::CDriverSettings(DriverSettingsLayout layout) : m_layout(std::move(layout))
{
    for (const auto& text : m_layout.texts)
        m_entries.push_back({text, {}, {}});
    SetDefaults();
    DecodeCommands();
    Load();
}

CDriverSettings::~CDriverSettings()
{
    kaplat::CatchAtBorder("driver settings at unload", 0, [this] {
        if (!Save())
            kaplat::DebugOutput::Write("Driver settings: cannot save them under " + wstring2string(KeyPath()) + "\n");
        return 0;
    });
}

void CDriverSettings::SetDefaults()
{
    for (auto& entry : m_entries)
        entry.text = entry.layout.defaultText;
    uint8_t reserved[sizeof m_device.reserved];
    std::memcpy(reserved, m_device.reserved, sizeof reserved);
    m_device = m_layout.defaultDevice;
    if (m_layout.defaultsKeepReserved)
        std::memcpy(m_device.reserved, reserved, sizeof reserved);
}

void CDriverSettings::DecodeCommands()
{
    for (auto& entry : m_entries)
        entry.decoded = entry.layout.escaped ? UnescapeCommandText(entry.text) : entry.text;
    if (!m_layout.terminatorText.empty()) {
        const std::string& terminator = Decoded(m_layout.terminatorText);
        if (!terminator.empty())
            m_device.terminator = terminator.front();
    }
}

void CDriverSettings::Load()
{
    CRegistry registry;
    const std::wstring key = KeyPath();
    for (auto& entry : m_entries) {
        std::wstring text = string2wstring(entry.text);
        if (registry.LoadKey(key.c_str(), string2wstring(entry.layout.name).c_str(), text))
            entry.text = wstring2string(text);
    }
    uint8_t device[sizeof(DeviceInfo)];
    std::memcpy(device, &m_device, sizeof device);
    if (registry.LoadKey(key.c_str(), L"DEVICEINFO", device, sizeof device))
        std::memcpy(&m_device, device, sizeof device);
    DecodeCommands();
}

bool CDriverSettings::Save() const
{
    CRegistry registry;
    const std::wstring key = KeyPath();
    bool saved = true;
    for (const auto& entry : m_entries) {
        const std::wstring name = string2wstring(entry.layout.name);
        saved = registry.SaveKey(key.c_str(), name.c_str(), string2wstring(entry.text).c_str()) != 0 && saved;
    }
    uint8_t device[sizeof(DeviceInfo)];
    std::memcpy(device, &m_device, sizeof device);
    return registry.SaveKey(key.c_str(), L"DEVICEINFO", device, sizeof device) != 0 && saved;
}

const CDriverSettings::Entry& CDriverSettings::Find(std::string_view name) const
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [name](const Entry& entry) { return entry.layout.name == name; });
    if (it == m_entries.end())
        throw std::out_of_range("no driver setting " + std::string(name));
    return *it;
}

std::string& CDriverSettings::Text(std::string_view name)
{
    return const_cast<Entry&>(Find(name)).text;
}

const std::string& CDriverSettings::Text(std::string_view name) const
{
    return Find(name).text;
}

const std::string& CDriverSettings::Decoded(std::string_view name) const
{
    return Find(name).decoded;
}

uint32_t CDriverSettings::Capabilities() const
{
    uint32_t bits = m_layout.fixedCapabilities;
    for (const auto& entry : m_entries) {
        if (HasCommand(entry.text))
            bits |= entry.layout.capability;
    }
    return bits;
}

DeviceInfo CDriverSettings::DeliveredDevice() const
{
    DeviceInfo delivered = m_device;
    delivered.parallelOffset /= 1000.0;
    delivered.absDistanceError /= 1000.0;
    delivered.angleError /= 1000.0;
    delivered.capabilities |= Capabilities();
    return delivered;
}

std::wstring CDriverSettings::KeyPath() const
{
    return kDriversKey + string2wstring(m_layout.driverKey);
}
