#include "app/instrument/CThreadMessageQueue.h"

std::uintptr_t CThreadMessageQueue::Push(std::uintptr_t value)
{
    std::lock_guard lock(m_lock);
    return CDataQueue::Push(value);
}

std::uintptr_t CThreadMessageQueue::Pop()
{
    std::lock_guard lock(m_lock);
    return CDataQueue::Pop();
}

std::uintptr_t CThreadMessageQueue::Front() const
{
    std::lock_guard lock(m_lock);
    return CDataQueue::Front();
}

std::int32_t CThreadMessageQueue::GetCountLocked() const
{
    std::lock_guard lock(m_lock);
    return CDataQueue::GetCount();
}
