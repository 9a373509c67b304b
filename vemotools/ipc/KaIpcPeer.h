#pragma once
// The process at the other end of a connected local socket, as the kernel reports it.

#include "vemotools/VemoToolsExport.h"

#include <sys/types.h>

#include <optional>

struct VEMOTOOLS_API KaIpcPeer {
    pid_t process = 0;
    uid_t user = 0;

    // The peer of the connected socket fd; empty when the kernel cannot tell.
    static std::optional<KaIpcPeer> Of(int fd);
    // The peer of fd runs as this process's effective user.
    static bool IsOwnUser(int fd, KaIpcPeer* peer = nullptr);
};
