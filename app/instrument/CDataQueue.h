#pragma once
// First-in first-out queue of objects it owns. A null object is never queued, so null stands for "nothing".

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>

// Not locked; only its count may be read from another thread. Storage is the container behind it.
template <class T, class Storage = std::deque<std::unique_ptr<T>>>
class CDataQueue {
public:
    CDataQueue() = default;
    CDataQueue(const CDataQueue&) = delete;
    CDataQueue& operator=(const CDataQueue&) = delete;

    std::int32_t GetCount() const { return m_count.load(); }
    // Appends the object and returns it, still owned by the queue; null for a null object. When the queue
    // cannot take it (out of memory), the object is deleted and the exception goes on to the caller.
    T* Push(std::unique_ptr<T> value)
    {
        if (!value)
            return nullptr;
        T* queued = value.get();
        m_items.push_back(std::move(value));
        ++m_count;
        return queued;
    }
    // Takes the oldest object; null when the queue is empty.
    std::unique_ptr<T> Pop()
    {
        if (m_items.empty())
            return nullptr;
        std::unique_ptr<T> value = std::move(m_items.front());
        m_items.pop_front();
        --m_count;
        return value;
    }
    // The oldest object, still owned by the queue; null when the queue is empty.
    T* Front() const { return m_items.empty() ? nullptr : m_items.front().get(); }
    // Deletes every object queued.
    void Clear()
    {
        m_items.clear();
        m_count = 0;
    }

private:
    Storage m_items;
    std::atomic<std::int32_t> m_count{0};
};
