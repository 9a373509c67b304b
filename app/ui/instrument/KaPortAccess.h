#pragma once
// Why a serial port did not open, in words the user can act on: the device path and the system's reason, and
// for a device the user may not open the group to join, where joining one would help.

#include <optional>
#include <string>

class KaPortAccess {
public:
    // True for the errno values of a refused permission.
    static bool IsPermissionDenied(int error);
    // The group that owns the device (its name, else its number); nothing when the device cannot be read.
    static std::optional<std::wstring> DeviceGroup(const std::wstring& devicePath);
    // The system's reason for an errno value, in the program's words for the usual ones ("es gibt sie nicht").
    static std::wstring Reason(int error);
    // For a refused permission: the text that names the group to join when joining it would help (the group
    // may read and write the device, is not root, and this process is not in it yet; "dialout" when the
    // device cannot be looked at), else the text that joining a group does not help. Empty for any other
    // error.
    static std::wstring Message(int error, const std::wstring& devicePath);
    // Message 112, that the instrument's port did not open; then Message for a refused permission, else the
    // device path with the reason; where no port is set, where to choose one.
    static std::wstring NotOpenedMessage(int error, const std::wstring& devicePath);
};
