/*
 * Explains the errno of a failed port opening to the user. NotOpenedMessage builds the whole text:
 * it asks Message for the access advice and falls back to the reason for other errors. Message
 * looks at the device's owner and mode and compares its group with those of this process. Nothing
 * is stored, so the advice describes the device at the time of the call, not at the failed
 * opening.
 */
#include "app/ui/instrument/KaPortAccess.h"

#include "app/ui/text/KaVemoStrings.h"
#include "core/util/KaStringPrintf.h"
#include "core/util/KaTextCodec.h"
#include "platform/SerialPort.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace port_access {
namespace {

// The name goes through the serial port's own mapping, so that "COM1" is looked up as /dev/ttyS0.
std::string Device(const std::wstring& devicePath)
{
    return kaplat::SerialPort::DevicePath(wstring2string(devicePath));
}

// True when this process has the group among its own.
bool ProcessInGroup(gid_t group)
{
    // Asked separately, because POSIX leaves open whether getgroups lists the effective group.
    if (getegid() == group)
        return true;
    // A size of 0 asks for the count alone. No further groups (0) and a failure (-1) both count as
    // not being a member.
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    // The second call may give fewer groups than counted or fail, so the search covers just the
    // entries it reports.
    const int got = getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

// Joining the device's group gives access: the group may read and write it, it is not root's, and this
// process is not in it already.
bool JoiningHelps(const struct stat& status)
{
    // Both bits are needed: mode 0660 passes, 0640 does not, since the port is read and written.
    const bool groupReadsAndWrites = (status.st_mode & S_IRGRP) && (status.st_mode & S_IWGRP);
    // This asks for the groups the process runs with, not those in the group database. A user who
    // was added to the group but has not logged in again still counts as outside.
    return status.st_gid != 0 && groupReadsAndWrites && !ProcessInGroup(status.st_gid);
}

} // namespace
} // namespace port_access

bool KaPortAccess::IsPermissionDenied(int error)
{
    return error == EACCES || error == EPERM;
}

std::optional<std::wstring> KaPortAccess::DeviceGroup(const std::wstring& devicePath)
{
    const std::string path = port_access::Device(devicePath);
    struct stat status {};
    // stat follows links, so a link below /dev/serial/by-id gives the group of the device it
    // points to.
    if (stat(path.c_str(), &status) != 0)
        return std::nullopt;
    // sysconf gives -1 when the system names no size; 16384 bytes serve then.
    long size = sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    group entry {};
    group* found = nullptr;
    // A return of 0 with a null result means the group has no entry, hence both tests. The name
    // lies in buffer and is converted before that goes; without a name the number is shown.
    if (getgrgid_r(status.st_gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return string2wstring(found->gr_name);
    return std::to_wstring(status.st_gid);
}

std::wstring KaPortAccess::Reason(int error)
{
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return KaVemoString(kStrPortReasonMissing);
    case ENOTTY:
        return KaVemoString(kStrPortReasonNotSerial);
    case EBUSY:
        return KaVemoString(kStrPortReasonBusy);
    case EACCES:
    case EPERM:
        return KaVemoString(kStrPortReasonDenied);
    default:
        // strerror may reuse its storage on the next call, so the text is converted at once.
        return string2wstring(std::strerror(error));
    }
}

std::wstring KaPortAccess::Message(int error, const std::wstring& devicePath)
{
    if (!IsPermissionDenied(error))
        return {};
    const std::string device = port_access::Device(devicePath);
    const std::wstring path = string2wstring(device);
    struct stat status {};
    const bool known = stat(device.c_str(), &status) == 0;
    const std::wstring group = DeviceGroup(devicePath).value_or(L"dialout");
    // A device that cannot be looked at gets the joining text with "dialout". A device of group
    // dialout with mode 0660 also gets it while the process is outside the group; with mode 0600
    // it gets the other text.
    if (known && !port_access::JoiningHelps(status))
        return StringPrintf(KaVemoString(kStrPortPermissionNoGroup).c_str(), path.c_str(), group.c_str());
    return StringPrintf(KaVemoString(kStrPortPermission).c_str(), path.c_str(), group.c_str(), group.c_str());
}

std::wstring KaPortAccess::NotOpenedMessage(int error, const std::wstring& devicePath)
{
    // A refused permission is told by the access text, which names the device itself.
    std::wstring detail = Message(error, devicePath);
    // Tested before the detail is used: with no port set, the hint to choose one replaces even an
    // access text.
    if (port_access::Device(devicePath).empty()) {
        detail = KaVemoString(kStrPortNoneChosen);
    } else if (detail.empty()) {
        const std::wstring path = string2wstring(port_access::Device(devicePath));
        detail = StringPrintf(KaVemoString(kStrPortOpenFailed).c_str(), path.c_str(), Reason(error).c_str());
    }
    return KaVemoString(kStrPortNotOpened) + L"\n\n" + detail;
}
