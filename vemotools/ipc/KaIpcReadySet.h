#pragma once
// One descriptor that is readable while any descriptor added to it is readable or hung up, so that a host's
// event loop can watch an endpoint through one descriptor that stays the same while the sockets behind it
// come and go.

#include "vemotools/VemoToolsExport.h"
#include "vemotools/ipc/KaUniqueFd.h"

class VEMOTOOLS_API KaIpcReadySet {
public:
    KaIpcReadySet();

    // -1 when the set could not be created.
    int Descriptor() const { return m_epoll.Get(); }
    bool Add(int fd);
    // Call before fd is closed.
    void Remove(int fd);

private:
    KaUniqueFd m_epoll;
};
