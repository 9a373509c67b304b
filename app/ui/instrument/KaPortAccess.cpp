#include "app/ui/instrument/KaPortAccess.h"

#include "app/ui/text/KaVemoStrings.h"
#include "core/util/KaStringPrintf.h"
#include "core/util/KaTextCodec.h"
#include "platform/SerialPort.h"

#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

bool KaPortAccess::IsPermissionDenied(int error)
{
    return error == EACCES || error == EPERM;
}

std::optional<std::wstring> KaPortAccess::DeviceGroup(const std::wstring& devicePath)
{
    const std::string path = kaplat::SerialPort::DevicePath(wstring2string(devicePath));
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return std::nullopt;
    long size = sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    group entry {};
    group* found = nullptr;
    if (getgrgid_r(status.st_gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return string2wstring(found->gr_name);
    return std::to_wstring(status.st_gid);
}

std::wstring KaPortAccess::Message(int error, const std::wstring& devicePath)
{
    if (!IsPermissionDenied(error))
        return {};
    const std::wstring group = DeviceGroup(devicePath).value_or(L"dialout");
    const std::wstring path = string2wstring(kaplat::SerialPort::DevicePath(wstring2string(devicePath)));
    return StringPrintf(KaVemoString(kStrPortPermission).c_str(), path.c_str(), group.c_str(), group.c_str());
}

std::wstring KaPortAccess::NotOpenedMessage(int error, const std::wstring& devicePath)
{
    std::wstring text = KaVemoString(kStrPortNotOpened);
    const std::wstring access = Message(error, devicePath);
    if (!access.empty())
        text += L"\n\n" + access;
    return text;
}
