#include "app/instrument/SerialCommPort.h"

#include "core/util/KaTextCodec.h"

bool SerialCommPort::OpenPort(const std::wstring& name)
{
    m_name = name;
    m_openError = m_port.Open(wstring2string(name));
    const bool opened = m_openError == 0;
    m_state = opened ? StateOpen : StateOpenFailed;
    return opened;
}

std::int32_t SerialCommPort::ClosePort()
{
    m_port.Close();
    m_state = StateClosed;
    return 1;
}

bool SerialCommPort::ReOpenPort()
{
    ClosePort();
    const std::wstring name = m_name;
    return OpenPort(name);
}

bool SerialCommPort::TestPort(const std::wstring& name)
{
    kaplat::SerialPort port;
    return port.Open(wstring2string(name)) == 0;
}
