#pragma once
// Owner of a file descriptor: closes it when destroyed or given another one.

#include <unistd.h>

#include <utility>

class KaUniqueFd {
public:
    KaUniqueFd() = default;
    explicit KaUniqueFd(int fd) : m_fd(fd) {}
    KaUniqueFd(KaUniqueFd&& other) noexcept : m_fd(other.Release()) {}
    KaUniqueFd& operator=(KaUniqueFd&& other) noexcept
    {
        Reset(other.Release());
        return *this;
    }
    ~KaUniqueFd() { Reset(); }
    KaUniqueFd(const KaUniqueFd&) = delete;
    KaUniqueFd& operator=(const KaUniqueFd&) = delete;

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // Hands the descriptor over; this object then owns none.
    int Release() { return std::exchange(m_fd, -1); }
    void Reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};
