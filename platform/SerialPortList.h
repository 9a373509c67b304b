#pragma once
// Lists the serial ports present: /dev/ttyS* that have a UART behind them, /dev/ttyUSB* and /dev/ttyACM*.

#include "PlatformExport.h"

#include <string>
#include <vector>

namespace kaplat {

class PLATFORM_API SerialPortList {
public:
    // Device paths, ttyS before ttyUSB before ttyACM, each by number.
    static std::vector<std::string> Enumerate();
    // The same below other folders for the devices and for their kernel descriptions (/sys/class/tty).
    static std::vector<std::string> Enumerate(const std::string& devFolder, const std::string& ttyClassFolder);
};

} // namespace kaplat
