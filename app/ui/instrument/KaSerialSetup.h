#pragma once
// What the serial port setup shows and takes back: the ports as names below /dev, the line settings as the
// texts of their lists, and the port name and configuration the user confirmed.

#include "app/instrument/SerialConfig.h"

#include <string>
#include <vector>

class KaSerialSetup {
public:
    // The texts of the six lists; empty for a list without a selection.
    struct Texts {
        std::wstring port;
        std::wstring baudRate;
        std::wstring dataBits;
        std::wstring parity;
        std::wstring stopBits;
        std::wstring handshake;
    };

    // The entry of a port path: "/dev/ttyUSB0" shows as "ttyUSB0"; other paths as they are.
    static std::wstring PortEntry(const std::wstring& path);
    // The device path of an entry or a typed name: a name without a folder lies below /dev, "COMn" and
    // "\\.\COMn" name /dev/ttyS(n-1). An empty entry gives "/dev/", which does not open.
    static std::wstring PortPath(const std::wstring& entry);
    // The index of the entry that names the open port (by device path), 0 when none does, -1 for no entries.
    static int SelectedPort(const std::vector<std::wstring>& entries, const std::wstring& openPort);
    // The entries of the enumerated ports (device paths), and after them the port in use when none of them
    // names it: a link such as /dev/serial/by-id/..., a pseudo-terminal or a device that is unplugged.
    static std::vector<std::wstring> PortEntries(const std::vector<std::wstring>& enumerated, const std::wstring& inUse);

    // An entry of a list whose texts the user reads in the program's language: the name the configuration
    // knows it by, and the label shown.
    struct Choice {
        std::wstring name;
        std::wstring label;
    };
    static std::vector<Choice> ParityChoices();
    static std::vector<Choice> HandshakeChoices();

    // The lists' entries.
    static std::vector<std::wstring> BaudRates();
    static std::vector<std::wstring> DataBits();
    static std::vector<std::wstring> StopBits();
    // The configuration's texts, as the lists select them (the port stays empty).
    static Texts Show(const SerialConfig& config);
    // OK: the rate and data bits read as numbers (a rate outside the table keeps the old one, an empty data
    // bits text gives 8), stop bits and parity by name (an empty text keeps the old value), handshake by
    // name (an empty text sets none).
    static void Apply(const Texts& texts, SerialConfig& config);
};
