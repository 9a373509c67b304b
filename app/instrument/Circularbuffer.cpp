#include "app/instrument/Circularbuffer.h"

#include <cstring>

Circularbuffer::~Circularbuffer() = default;

void Circularbuffer::Init(std::int32_t size)
{
    std::lock_guard lock(m_lock);
    m_size = size > 0 ? size : 0;
    m_storage = m_size > 0 ? std::make_unique<unsigned char[]>(static_cast<std::size_t>(m_size)) : nullptr;
    m_terminator = 0;
    ResetLocked();
}

void Circularbuffer::Reset()
{
    std::lock_guard lock(m_lock);
    ResetLocked();
}

void Circularbuffer::ResetLocked()
{
    m_count = 0;
    m_terminatorCount = 0;
    m_read = 0;
    m_write = 0;
    m_skipping = false;
}

void Circularbuffer::SetTerminator(char terminator)
{
    std::lock_guard lock(m_lock);
    m_terminator = terminator;
}

char Circularbuffer::GetTerminator() const
{
    std::lock_guard lock(m_lock);
    return m_terminator;
}

std::int32_t Circularbuffer::GetSize() const
{
    std::lock_guard lock(m_lock);
    return m_size;
}

std::int32_t Circularbuffer::GetCount() const
{
    std::lock_guard lock(m_lock);
    return m_count;
}

std::int32_t Circularbuffer::GetTerminatorCount() const
{
    std::lock_guard lock(m_lock);
    return m_terminatorCount;
}

void Circularbuffer::SetByteLink(const Link& link)
{
    std::lock_guard lock(m_lock);
    m_byteLink = link;
}

bool Circularbuffer::IsTerminator(unsigned char byte) const
{
    return m_terminator != 0 && byte == static_cast<unsigned char>(m_terminator);
}

std::int32_t Circularbuffer::PutChar(unsigned char byte)
{
    Link byteLink;
    {
        std::lock_guard lock(m_lock);
        byteLink = m_byteLink;
        if (m_skipping) {
            m_skipping = !IsTerminator(byte);
        } else if (m_size > 0 && (m_count < m_size || MakeRoomLocked(byte))) {
            StoreLocked(byte);
        }
    }
    byteLink.Call(reinterpret_cast<void*>(static_cast<std::uintptr_t>(byte)));
    return 1;
}

bool Circularbuffer::MakeRoomLocked(unsigned char incoming)
{
    if (m_terminator == 0) {
        TakeLocked();
        return true;
    }
    if (m_terminatorCount > 0) {
        while (!IsTerminator(static_cast<unsigned char>(TakeLocked()))) {
        }
        return true;
    }
    // The ring holds the start of one record that is longer than the ring.
    ResetLocked();
    m_skipping = !IsTerminator(incoming);
    return false;
}

void Circularbuffer::StoreLocked(unsigned char byte)
{
    m_storage[static_cast<std::size_t>(m_write)] = byte;
    m_write = (m_write + 1) % m_size;
    ++m_count;
    if (IsTerminator(byte))
        ++m_terminatorCount;
}

std::int32_t Circularbuffer::PutString(const char* text)
{
    if (!text)
        return 1;
    for (; *text; ++text) {
        {
            std::lock_guard lock(m_lock);
            if (m_count >= m_size - 1)
                return 0;
        }
        PutChar(static_cast<unsigned char>(*text));
    }
    return 1;
}

std::int32_t Circularbuffer::TakeLocked()
{
    if (m_count == 0)
        return -1;
    const unsigned char byte = m_storage[static_cast<std::size_t>(m_read)];
    m_read = (m_read + 1) % m_size;
    --m_count;
    if (IsTerminator(byte))
        --m_terminatorCount;
    return byte;
}

std::int32_t Circularbuffer::PeekLocked() const
{
    return m_count == 0 ? -1 : m_storage[static_cast<std::size_t>(m_read)];
}

std::int32_t Circularbuffer::GetChar()
{
    std::lock_guard lock(m_lock);
    return TakeLocked();
}

std::int32_t Circularbuffer::PeekChar() const
{
    std::lock_guard lock(m_lock);
    return PeekLocked();
}

std::int32_t Circularbuffer::GetCBuffString(char* buffer, std::int32_t size, char terminator)
{
    if (!buffer || size <= 0)
        return 0;
    std::lock_guard lock(m_lock);
    std::int32_t stored = 0;
    bool terminated = false;
    while (stored < size - 1 && !terminated) {
        const std::int32_t byte = TakeLocked();
        if (byte < 0)
            break;
        buffer[stored++] = static_cast<char>(byte);
        terminated = static_cast<unsigned char>(byte) == static_cast<unsigned char>(terminator);
    }
    buffer[stored] = 0;
    return terminated ? stored - 1 : stored;
}

std::int32_t Circularbuffer::SkipUntil(const char* set)
{
    std::lock_guard lock(m_lock);
    for (std::int32_t byte = PeekLocked(); byte > 0; byte = PeekLocked()) {
        if (set && std::strchr(set, byte))
            break;
        TakeLocked();
    }
    return PeekLocked();
}
