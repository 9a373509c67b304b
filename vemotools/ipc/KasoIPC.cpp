/*
 * Keeps the client connection to the main program and renews it on demand. Open sets a flag that
 * lets later sends reconnect, and Terminate clears it. A send passes through Reconnect, which
 * records the send result itself when no connection can be had, and then through the endpoint,
 * which hands arriving messages to the virtual ReceiveData.
 */
#include "vemotools/ipc/KasoIPC.h"

#include "core/util/KaTextCodec.h"
#include "vemotools/ipc/KaIpcSocketPath.h"

#include <utility>

KasoIPC::KasoIPC(const wchar_t* socketPath)
    : m_socketPath(socketPath ? wstring2string(socketPath) : KaIpcSocketPath::Default())
    , m_endpoint([this](std::uint32_t id, std::span<const unsigned char> payload) {
        return ReceiveData(m_endpoint.Channel().Peer(), payload.data(), payload.size(), id);
    })
{
    SetTimeout(kDefaultTimeout);
}

KasoIPC::~KasoIPC() = default;

bool KasoIPC::ReceiveData(pid_t, const void*, std::size_t, std::uint32_t) { return false; }

bool KasoIPC::Terminate()
{
    m_open = false;
    // Read before the channel is closed, since the return value tells whether there was a
    // connection to close.
    const bool wasConnected = IsConnected();
    m_endpoint.Channel().Close();
    return wasConnected;
}

void KasoIPC::DispatchReady() { m_endpoint.Channel().DispatchReady(); }

KaIpcConnector::Status KasoIPC::Open()
{
    // Set before connecting and kept when that fails, so that a later send tries again.
    m_open = true;
    return Connect();
}

KaIpcConnector::Status KasoIPC::Connect()
{
    if (IsConnected())
        return KaIpcConnector::Status::Connected;
    KaIpcConnector::Result result = KaIpcConnector::Connect(m_socketPath);
    if (result.status == KaIpcConnector::Status::Connected)
        m_endpoint.Channel().Attach(std::move(result.socket), result.peer.process);
    return result.status;
}

bool KasoIPC::Reconnect()
{
    if (IsConnected())
        return true;
    // A connection made by Connect alone still serves sends, because it is tested first; once it
    // is gone, only an opened endpoint replaces it.
    if (!m_open) {
        m_endpoint.SetLastSendResult(KaIpcSendResult::NoPeer);
        return false;
    }
    switch (Connect()) {
    case KaIpcConnector::Status::Connected:
        return true;
    case KaIpcConnector::Status::NoListener:
        m_endpoint.SetLastSendResult(KaIpcSendResult::NoPeer);
        return false;
    case KaIpcConnector::Status::Failed:
        break;
    }
    m_endpoint.SetLastSendResult(KaIpcSendResult::PeerLost);
    return false;
}

bool KasoIPC::Send(std::uint32_t id, std::span<const unsigned char> payload)
{
    return Reconnect() && m_endpoint.Send(id, payload);
}

bool KasoIPC::Send(std::uint32_t id, const std::optional<std::vector<unsigned char>>& payload)
{
    return Reconnect() && m_endpoint.Send(id, payload);
}
