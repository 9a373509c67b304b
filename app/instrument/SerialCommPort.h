#pragma once
// The port of a serial link: the open device, its name and whether the last open worked.

#include "platform/SerialPort.h"

#include <cstdint>
#include <string>

class SerialCommPort {
public:
    static constexpr std::int32_t StateOpen = 0;
    static constexpr std::int32_t StateClosed = 1;
    static constexpr std::int32_t StateOpenFailed = 2;

    SerialCommPort() = default;
    SerialCommPort(const SerialCommPort&) = delete;
    SerialCommPort& operator=(const SerialCommPort&) = delete;

    // The name is a device path, or "\\.\COMn" for /dev/ttyS(n-1). Closes a port that is open first.
    bool OpenPort(const std::wstring& name);
    // Returns 1.
    std::int32_t ClosePort();
    // Closes the port and opens the stored name again.
    bool ReOpenPort();
    // Opens the named port on its own and closes it at once; leaves this port alone.
    static bool TestPort(const std::wstring& name);

    bool IsOpen() const { return m_port.IsOpen(); }
    std::int32_t GetState() const { return m_state; }
    const std::wstring& GetPortName() const { return m_name; }
    // Why the last open failed: an errno value (EACCES when the user may not open the device), 0 after success.
    int GetOpenError() const { return m_openError; }

protected:
    kaplat::SerialPort& Port() { return m_port; }
    // An open that failed after the device opened (its line settings refused): why, for GetOpenError.
    void SetOpenError(int error) { m_openError = error; }

private:
    kaplat::SerialPort m_port;
    std::int32_t m_state = StateClosed;
    int m_openError = 0;
    std::wstring m_name;
};
