#pragma once
// The serial ports present on this machine, for choosing the instrument's port.

#include <cstdint>
#include <string>
#include <vector>

// Ports are device paths (/dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*), each family in the order of its numbers.
class SerialEnumerator {
public:
    explicit SerialEnumerator(bool enumerate = true);
    virtual ~SerialEnumerator();

    // Lists the ports again. Returns 1.
    std::int32_t Enumerate();
    const std::vector<std::wstring>& GetPorts() const { return m_ports; }

private:
    std::vector<std::wstring> m_ports;
};
