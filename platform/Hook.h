#pragma once
// A replaceable callback shared by the whole process, read and replaced under a lock.

#include <mutex>
#include <utility>

namespace kaplat {

template <class Fn>
class Hook {
public:
    Fn Get() const
    {
        std::lock_guard lock(m_mutex);
        return m_fn;
    }

    // Installs fn and returns the callback it replaced.
    Fn Set(Fn fn)
    {
        std::lock_guard lock(m_mutex);
        std::swap(m_fn, fn);
        return fn;
    }

private:
    mutable std::mutex m_mutex;
    Fn m_fn;
};

} // namespace kaplat
