#pragma once
// Descriptors the host watches while it waits for input, each with the callback that runs when it is
// readable.

#include "cadhost/CadhostExport.h"

#include <functional>
#include <vector>

namespace cadhost {

class CADHOST_API FdWatchList {
public:
    // The watch's number, above 0.
    int Add(int fd, std::function<void()> onReadable);
    bool Remove(int watch);
    bool Empty() const { return m_watches.empty(); }
    // Waits up to timeoutMs (-1 for ever) for a watched descriptor or extraFd (when not -1) to become
    // readable, and runs the callbacks of the readable watches. Returns whether a callback ran; extraReady
    // tells whether extraFd is readable. A descriptor that reports an error or hang-up is removed after its
    // callback ran, so it cannot keep the wait busy.
    bool Wait(int timeoutMs, int extraFd = -1, bool* extraReady = nullptr);

private:
    struct Watch {
        int id;
        int fd;
        std::function<void()> onReadable;
    };
    std::vector<Watch> m_watches;
    int m_next = 1;
};

} // namespace cadhost
