#pragma once
// The main program's listening socket. It lives in the user's private folder; a lock file beside it tells
// whether another main program listens there already, so that a socket file left by a program that ended is
// taken over. The socket file and the lock file are removed when the listener goes.

#include "vemotools/VemoToolsExport.h"
#include "vemotools/ipc/KaIpcPeer.h"
#include "vemotools/ipc/KaUniqueFd.h"

#include <string>

class VEMOTOOLS_API KaIpcListener {
public:
    enum class Status {
        Listening,
        InUse,  // another main program of this user listens at the path
        Failed, // the folder is not private, or the socket cannot be made
    };
    struct Accepted {
        KaUniqueFd socket; // not open when no connection is waiting
        KaIpcPeer peer;
    };

    explicit KaIpcListener(const std::string& socketPath);
    ~KaIpcListener();
    KaIpcListener(const KaIpcListener&) = delete;
    KaIpcListener& operator=(const KaIpcListener&) = delete;

    Status GetStatus() const { return m_status; }
    const std::string& GetPath() const { return m_path; }
    // Readable while connections wait; -1 when not listening.
    int Descriptor() const { return m_socket.Get(); }

    // The next waiting connection of this user, without waiting; connections of other users are closed.
    Accepted Accept();

private:
    Status Listen();

    std::string m_path;
    KaUniqueFd m_lock;
    KaUniqueFd m_socket;
    Status m_status = Status::Failed;
};
