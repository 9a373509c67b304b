#pragma once
// Connects to the socket at which the main program listens, and makes sure that the program behind it runs
// as this user.

#include "vemotools/VemoToolsExport.h"
#include "vemotools/ipc/KaIpcPeer.h"
#include "vemotools/ipc/KaUniqueFd.h"

#include <string>

class VEMOTOOLS_API KaIpcConnector {
public:
    enum class Status {
        Connected,
        NoListener, // no socket there, or nobody listens at it
        Failed,     // the listener is busy or runs as another user, or the socket cannot be reached
    };
    struct Result {
        Status status = Status::Failed;
        KaUniqueFd socket; // connected, close-on-exec
        KaIpcPeer peer;
    };

    static Result Connect(const std::string& socketPath);
};
