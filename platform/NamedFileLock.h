#pragma once
// An exclusive lock (flock) on the file a name leads to, taken without waiting: a process that holds it tells
// others that the file is in use; closing the file, also by the end of the process, gives it free. One thread
// uses an object at a time.

#include "PlatformExport.h"

#include <sys/types.h>

#include <functional>
#include <string>

namespace kaplat {

class PLATFORM_API NamedFileLock {
public:
    enum class State {
        Held,       // the lock is ours, and the name still leads to the locked file
        Busy,       // another open file holds the lock
        Moved,      // the name was removed or replaced while the lock was taken: try the name again
        NoLocks,    // the file is open but its file system takes no locks
        CannotOpen, // the file cannot be opened (Error tells why)
        None,       // nothing was tried, or the file was handed on
    };

    NamedFileLock() = default;
    // Opens path with flags (O_CLOEXEC and O_NOFOLLOW added; O_CREAT makes it with mode) and tries the lock.
    NamedFileLock(const std::string& path, int flags, mode_t mode = 0600);
    // Closes the file, which gives the lock free.
    ~NamedFileLock();
    NamedFileLock(NamedFileLock&& other) noexcept;
    NamedFileLock& operator=(NamedFileLock&& other) noexcept;
    NamedFileLock(const NamedFileLock&) = delete;
    NamedFileLock& operator=(const NamedFileLock&) = delete;

    State GetState() const { return m_state; }
    bool IsHeld() const { return m_state == State::Held; }
    // The system's error number of CannotOpen and NoLocks (and EWOULDBLOCK of Busy); 0 otherwise.
    int Error() const { return m_error; }
    // The open file while the lock is held, -1 otherwise.
    int Descriptor() const { return m_state == State::Held ? m_fd : -1; }
    // Hands the held file to the caller, who closes it to give the lock free; -1 when no lock is held.
    int Release();
    // Closes the file now; Busy, Moved and CannotOpen stay told.
    void Reset();

    // True when path (not followed when it is a link) leads to the file open as fd.
    static bool StillNamed(const std::string& path, int fd);

    // Called with the path after the file is opened and before the lock is tried (tests change the name there).
    using OpenObserver = std::function<void(const std::string& path)>;
    static OpenObserver SetOpenObserver(OpenObserver observer);

private:
    int m_fd = -1;
    State m_state = State::None;
    int m_error = 0;
};

} // namespace kaplat
