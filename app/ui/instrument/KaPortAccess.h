#pragma once
// Why a serial port did not open, in words the user can act on: a device the user may not open names the
// group whose members may.

#include <optional>
#include <string>

class KaPortAccess {
public:
    // True for the errno values of a refused permission.
    static bool IsPermissionDenied(int error);
    // The group that owns the device (its name, else its number); nothing when the device cannot be read.
    static std::optional<std::wstring> DeviceGroup(const std::wstring& devicePath);
    // For a refused permission the text that names the group to join ("dialout" when the device's group is
    // unknown); empty for any other error.
    static std::wstring Message(int error, const std::wstring& devicePath);
    // Message 112, that the instrument's port did not open, followed by Message when there is one.
    static std::wstring NotOpenedMessage(int error, const std::wstring& devicePath);
};
