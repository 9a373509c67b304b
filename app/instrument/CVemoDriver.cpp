#include "app/instrument/CVemoDriver.h"

#include "core/util/KaTextCodec.h"
#include "platform/Windows.h"

#include <cstring>

CVemoDriver::CVemoDriver() = default;

CVemoDriver::CVemoDriver(const std::wstring& path)
{
    Load(path);
}

CVemoDriver::~CVemoDriver()
{
    Unload();
}

std::int32_t CVemoDriver::Load(const std::wstring& path)
{
    std::lock_guard lock(m_lock);
    if (Unload() != 0)
        return -1;
    m_path = path;
    if (!m_module.Load(wstring2string(path)))
        return -1;
    m_module.GetControlCmd()(vemo::kReportWindow, kaplat::Windows::MainWindow());
    return 0;
}

std::int32_t CVemoDriver::Unload()
{
    std::lock_guard lock(m_lock);
    return m_module.Unload() ? 0 : -1;
}

bool CVemoDriver::IsValid() const
{
    std::lock_guard lock(m_lock);
    return m_module.IsValid();
}

std::wstring CVemoDriver::GetPath() const
{
    std::lock_guard lock(m_lock);
    return m_path;
}

std::string CVemoDriver::GetError() const
{
    std::lock_guard lock(m_lock);
    return m_module.Error();
}

std::int32_t CVemoDriver::Convert(const char* text, MeasurementRecord* record, std::int32_t mode,
                                  std::int32_t* cursor)
{
    std::lock_guard lock(m_lock);
    return m_module.IsValid() ? m_module.Convert()(text, record, mode, cursor) : -1;
}

std::int32_t CVemoDriver::Configure()
{
    std::lock_guard lock(m_lock);
    return m_module.IsValid() ? m_module.Configure()() : -1;
}

std::optional<std::string> CVemoDriver::GetControlCommand(std::uint32_t type, void* param)
{
    std::lock_guard lock(m_lock);
    if (!m_module.IsValid())
        return std::nullopt;
    const char* text = m_module.GetControlCmd()(type, param);
    return text ? std::optional<std::string>(text) : std::nullopt;
}

std::optional<std::string> CVemoDriver::GetBanner()
{
    return GetControlCommand(vemo::kVersionBanner, nullptr);
}

std::int32_t CVemoDriver::GetDeviceInfo(DeviceInfo& info)
{
    std::lock_guard lock(m_lock);
    std::memset(&info, 0, sizeof info);
    return m_module.IsValid() ? m_module.GetDeviceInfo()(&info) : -1;
}

char CVemoDriver::GetTerminator()
{
    DeviceInfo info;
    GetDeviceInfo(info);
    return info.terminator;
}

std::uint32_t CVemoDriver::GetCapabilities()
{
    DeviceInfo info;
    GetDeviceInfo(info);
    return info.capabilities;
}
