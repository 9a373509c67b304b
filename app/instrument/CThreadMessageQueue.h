#pragma once
// A CDataQueue that several threads share: each operation but GetCount runs under its lock.

#include "app/instrument/CDataQueue.h"

#include <cstdint>
#include <memory>
#include <mutex>

template <class T, class Storage = std::deque<std::unique_ptr<T>>>
class CThreadMessageQueue {
public:
    CThreadMessageQueue() = default;
    CThreadMessageQueue(const CThreadMessageQueue&) = delete;
    CThreadMessageQueue& operator=(const CThreadMessageQueue&) = delete;

    // The count without the lock: may be out of date by the time the caller looks.
    std::int32_t GetCount() const { return m_queue.GetCount(); }
    std::int32_t GetCountLocked() const
    {
        std::lock_guard lock(m_lock);
        return m_queue.GetCount();
    }
    // As CDataQueue::Push; the object returned may be taken by another thread at once.
    T* Push(std::unique_ptr<T> value)
    {
        std::lock_guard lock(m_lock);
        return m_queue.Push(std::move(value));
    }
    std::unique_ptr<T> Pop()
    {
        std::lock_guard lock(m_lock);
        return m_queue.Pop();
    }
    // True when an object is queued. (The oldest itself is not handed out: another thread may take it.)
    bool HasFront() const
    {
        std::lock_guard lock(m_lock);
        return m_queue.Front() != nullptr;
    }
    void Clear()
    {
        std::lock_guard lock(m_lock);
        m_queue.Clear();
    }

private:
    mutable std::mutex m_lock;
    CDataQueue<T, Storage> m_queue;
};
