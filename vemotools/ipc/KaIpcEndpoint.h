#pragma once
// What the endpoints of both programs share: the connection, the one descriptor a host's event loop watches
// for it, and sends that remember how they ended.

#include "vemotools/VemoToolsExport.h"
#include "vemotools/ipc/KaIpcChannel.h"
#include "vemotools/ipc/KaIpcReadySet.h"

#include <optional>
#include <span>
#include <vector>

class VEMOTOOLS_API KaIpcEndpoint {
public:
    explicit KaIpcEndpoint(KaIpcChannel::Receiver receiver);
    KaIpcEndpoint(const KaIpcEndpoint&) = delete;
    KaIpcEndpoint& operator=(const KaIpcEndpoint&) = delete;

    KaIpcChannel& Channel() { return m_channel; }
    const KaIpcChannel& Channel() const { return m_channel; }
    // Readable while something has arrived; the same descriptor for the endpoint's life, -1 when it could not
    // be made.
    int Descriptor() const { return m_readySet.Descriptor(); }
    KaIpcReadySet& ReadySet() { return m_readySet; }

    // True when the peer handled the message.
    bool Send(std::uint32_t id, std::span<const unsigned char> payload);
    // A payload that could not be encoded (empty) is refused without sending.
    bool Send(std::uint32_t id, const std::optional<std::vector<unsigned char>>& payload);
    // Records a result reached without sending.
    void SetLastSendResult(KaIpcSendResult result) { m_lastSendResult = result; }
    KaIpcSendResult GetLastSendResult() const { return m_lastSendResult; }

private:
    KaIpcReadySet m_readySet;
    KaIpcChannel m_channel;
    KaIpcSendResult m_lastSendResult = KaIpcSendResult::NoPeer;
};
