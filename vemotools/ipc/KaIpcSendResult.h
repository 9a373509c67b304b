#pragma once
// How a send between the two programs ended.

enum class KaIpcSendResult {
    Delivered, // the peer handled the message; answers it sent meanwhile have been handled here
    Refused,   // the peer refused it (unknown to it, or a payload it could not decode), or it was too large to send
    NoPeer,    // nobody listens at the socket (the main program is not running), or the endpoint is closed
    PeerLost,  // the connection broke, or could not be made, before the acknowledgement came
    TimedOut,  // no acknowledgement within the time-out; one that comes later is ignored
};
