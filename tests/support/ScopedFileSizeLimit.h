#pragma once
// Files of this process may not grow beyond a given size while the object lives, so that writing fails
// part of the way as on a full disk; the signal such a write raises is ignored meanwhile.

#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(std::size_t bytes)
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &m_signal);
        getrlimit(RLIMIT_FSIZE, &m_limit);
        const rlimit small = {static_cast<rlim_t>(bytes), m_limit.rlim_max};
        m_set = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_limit);
        sigaction(SIGXFSZ, &m_signal, nullptr);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

    // False when the limit could not be set.
    bool IsSet() const { return m_set; }

private:
    struct sigaction m_signal = {};
    rlimit m_limit = {};
    bool m_set = false;
};
