/*
 * Sends messages through the channel and keeps the detailed outcome of the latest send, while
 * callers get just true or false. Both overloads record a result on every path, so
 * GetLastSendResult does not show an older one after a failed encoding.
 */
#include "vemotools/ipc/KaIpcEndpoint.h"

#include "core/logging/KaDebugOutput.h"

#include <utility>

// The ready set is declared before the channel, so it exists when the channel is built with it and
// is destroyed after it.
KaIpcEndpoint::KaIpcEndpoint(KaIpcChannel::Receiver receiver) : m_channel(m_readySet, std::move(receiver)) {}

bool KaIpcEndpoint::Send(std::uint32_t id, std::span<const unsigned char> payload)
{
    m_lastSendResult = m_channel.Send(id, payload);
    return m_lastSendResult == KaIpcSendResult::Delivered;
}

bool KaIpcEndpoint::Send(std::uint32_t id, const std::optional<std::vector<unsigned char>>& payload)
{
    // A missing payload differs from an empty one: an empty vector is still sent.
    if (!payload) {
        dbgprintf("IPC: message %u cannot be encoded\n", unsigned{id});
        m_lastSendResult = KaIpcSendResult::Refused;
        return false;
    }
    return Send(id, std::span<const unsigned char>(*payload));
}
