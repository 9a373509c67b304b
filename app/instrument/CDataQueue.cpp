#include "app/instrument/CDataQueue.h"

CDataQueue::~CDataQueue() = default;

std::int32_t CDataQueue::GetCount() const
{
    return m_count.load();
}

std::uintptr_t CDataQueue::Push(std::uintptr_t value)
{
    m_nodes.Add(new CMessageNode(value));
    ++m_count;
    return value;
}

std::uintptr_t CDataQueue::Pop()
{
    CMessageNode* node = m_nodes.SubtractFirst();
    if (!node)
        return 0;
    --m_count;
    const std::uintptr_t value = node->GetValue();
    delete node;
    return value;
}

std::uintptr_t CDataQueue::Front() const
{
    const CMessageNode* node = m_nodes.First();
    return node ? node->GetValue() : 0;
}
