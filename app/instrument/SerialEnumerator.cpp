#include "app/instrument/SerialEnumerator.h"

#include "core/util/KaTextCodec.h"
#include "platform/SerialPortList.h"

SerialEnumerator::SerialEnumerator(bool enumerate)
{
    if (enumerate)
        Enumerate();
}

SerialEnumerator::~SerialEnumerator() = default;

std::int32_t SerialEnumerator::Enumerate()
{
    m_ports.clear();
    for (const std::string& path : kaplat::SerialPortList::Enumerate())
        m_ports.push_back(string2wstring(path));
    return 1;
}
