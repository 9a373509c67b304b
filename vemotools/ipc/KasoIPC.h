#pragma once
// Base of the CAD plug-in's endpoint: the connection to the main program and the raw send; a derived class
// decodes what arrives in ReceiveData. The host's event loop watches GetDescriptor and calls DispatchReady when
// it is readable. One thread uses an endpoint, and a send may run ReceiveData before it returns.

#include "vemotools/VemoToolsExport.h"
#include "vemotools/ipc/KaIpcConnector.h"
#include "vemotools/ipc/KaIpcEndpoint.h"

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class VEMOTOOLS_API KasoIPC {
public:
    // The main program's socket at socketPath; null names the user's standard socket.
    explicit KasoIPC(const wchar_t* socketPath = nullptr);
    virtual ~KasoIPC();
    // An endpoint owns its connection.
    KasoIPC(const KasoIPC&) = delete;
    KasoIPC& operator=(const KasoIPC&) = delete;

    // A message arrived: sender is the main program's process id, data and size (bytes) its payload, valid for
    // the call. True when it was handled; false refuses it. The base handles nothing.
    virtual bool ReceiveData(pid_t sender, const void* data, std::size_t size, std::uint32_t id);

    // Closes the connection; sends then fail until the endpoint is opened again. False when none was open.
    bool Terminate();
    bool IsConnected() const { return m_endpoint.Channel().IsConnected(); }

    // Readable while something has arrived from the main program; the same descriptor for the endpoint's life.
    int GetDescriptor() const { return m_endpoint.Descriptor(); }
    // Handles what has arrived, without waiting; a call when nothing has is harmless.
    void DispatchReady();

    // How long a send waits for the main program to handle its message, unless set: longer than the main program
    // waits for a plug-in that does not answer, so that a plug-in that sends meanwhile is still served after that
    // one was dropped, and short enough that the host does not hang on a main program that is busy or stuck.
    static constexpr std::chrono::milliseconds kDefaultTimeout = 2 * KaIpcChannel::kDefaultTimeout;
    void SetTimeout(std::chrono::milliseconds timeout) { m_endpoint.Channel().SetTimeout(timeout); }
    KaIpcSendResult GetLastSendResult() const { return m_endpoint.GetLastSendResult(); }

protected:
    // Connects unless connected; from now on a send connects again first when the connection is gone.
    KaIpcConnector::Status Open();
    // Sends the message, connecting first when the endpoint is open but not connected; true when the main
    // program handled it.
    bool Send(std::uint32_t id, std::span<const unsigned char> payload);
    bool Send(std::uint32_t id, const std::optional<std::vector<unsigned char>>& payload);

    // Connects unless connected, without opening the endpoint for sends.
    KaIpcConnector::Status Connect();

private:
    // Connects before a send when open; false when no connection can be had.
    bool Reconnect();

    std::string m_socketPath;
    KaIpcEndpoint m_endpoint;
    bool m_open = false;
};
