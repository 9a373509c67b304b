#pragma once
// One connection between the two programs and its protocol: a send writes a message and waits for its
// acknowledgement, and handles each message that arrives meanwhile at once (a handler may send in turn), so an
// answer sent while the peer handles a request is handled here before the request's send returns.
// A send never waits long for the peer: a peer that does not take the message or does not acknowledge it by the
// send's deadline is dropped (the connection is closed), so the sending thread, a window thread, goes on. The
// deadline is fixed when the send starts, whatever the peer sends meanwhile; a send made while a message is
// handled inside another send ends by the outer send's deadline at the latest. A
// message that arrives from a peer that has gone already (it gave up waiting for its acknowledgement) is not
// handled: its sender was told that it was not delivered.
// One thread uses a channel; nothing in it is locked.

#include "vemotools/VemoToolsExport.h"
#include "vemotools/ipc/KaIpcFrameReader.h"
#include "vemotools/ipc/KaIpcSendResult.h"
#include "vemotools/ipc/KaUniqueFd.h"

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

class KaIpcReadySet;

class VEMOTOOLS_API KaIpcChannel {
public:
    // Handles a message (id and payload; the payload lives for the call); true when handled, false refuses it.
    // Refused and handled messages alike are acknowledged, so the connection goes on.
    using Receiver = std::function<bool(std::uint32_t id, std::span<const unsigned char> payload)>;
    static constexpr std::chrono::milliseconds kDefaultTimeout{2000};
    // A large payload gets the time a slow machine needs to carry and decode it at this rate (bytes per second)
    // on top of the time-out; bench_ipc measures the rate of this machine.
    static constexpr std::size_t kSlowBytesPerSecond = 16u << 20;
    // The time a send waits at most for its acknowledgement: timeout and the allowance of a payload of size bytes.
    static std::chrono::milliseconds SendTime(std::chrono::milliseconds timeout, std::size_t size);
    // DispatchReady hands control back after this long, so that a peer that keeps sending cannot hold the
    // thread; what is left keeps the descriptor readable.
    static constexpr std::chrono::milliseconds kDispatchSlice{50};

    // The connected socket is added to readySet while it is open.
    KaIpcChannel(KaIpcReadySet& readySet, Receiver receiver);
    ~KaIpcChannel();
    KaIpcChannel(const KaIpcChannel&) = delete;
    KaIpcChannel& operator=(const KaIpcChannel&) = delete;

    // Takes over a connected socket of the peer process peer, closing the connection before.
    void Attach(KaUniqueFd socket, pid_t peer);
    void Close();
    bool IsConnected() const { return m_socket.IsOpen(); }
    // The connected socket, -1 when none.
    int Descriptor() const { return m_socket.Get(); }
    // The peer's process id, 0 when not connected.
    pid_t Peer() const { return m_peer; }

    // How long a send waits for its acknowledgement (see SendTime), writing included; the time spent handling
    // the peer's messages meanwhile counts.
    void SetTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    std::chrono::milliseconds GetTimeout() const { return m_timeout; }

    // Handles the frames that have arrived, without waiting, for kDispatchSlice at most; false when the
    // connection closed (or was not open).
    bool DispatchReady();
    // Sends the message and waits for its acknowledgement. A connection that breaks meanwhile is closed, and so
    // is one whose peer does not take the message or acknowledge it in time (TimedOut).
    KaIpcSendResult Send(std::uint32_t id, std::span<const unsigned char> payload);

private:
    using Clock = std::chrono::steady_clock;
    enum class WriteResult { Written, TimedOut, Failed };
    enum class Step {
        Handled,    // a frame was taken and handled
        NothingYet, // no whole frame has arrived
        Closed,     // the connection ended and is closed
    };

    // The frame's header with payload after it; times out when the peer has not taken it all by deadline.
    WriteResult Write(const KaIpcFrame& frame, std::span<const unsigned char> payload, Clock::time_point deadline);
    // The peer has closed its end (what it sent before may still wait to be read).
    bool PeerHasGone() const;
    // Reads and handles the next frame, if one has arrived whole.
    Step HandleNext();
    // An acknowledgement is matched to the send waiting for it; a message is handed to the receiver and then
    // acknowledged.
    void Handle(KaIpcFrame& frame);
    std::uint32_t NextSequence();

    KaIpcReadySet& m_readySet;
    Receiver m_receiver;
    KaUniqueFd m_socket;
    pid_t m_peer = 0;
    // Changes with every connection, so that a send learns that its connection went while it handled a message.
    std::uint64_t m_generation = 0;
    KaIpcFrameReader m_reader;
    std::uint32_t m_lastSequence = 0;
    std::vector<std::uint32_t> m_waiting;     // sends in progress, the innermost last
    Clock::time_point m_deadline;             // of the innermost send in progress
    std::map<std::uint32_t, bool> m_answered; // their acknowledgements that came in: handled or refused
    std::chrono::milliseconds m_timeout = kDefaultTimeout;
};
