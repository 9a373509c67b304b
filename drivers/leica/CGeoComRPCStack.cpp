#include "drivers/leica/CGeoComRPCStack.h"

#include <algorithm>

bool CGeoComRPCStack::Holds(int32_t id) const
{
    return Oldest(id) != m_pending.end();
}

std::deque<CGeoComRPCStack::Request>::const_iterator CGeoComRPCStack::Oldest(int32_t id) const
{
    return std::find_if(m_pending.begin(), m_pending.end(), [id](const Request& r) { return r.id == id; });
}

int32_t CGeoComRPCStack::Push()
{
    const auto firstFree = [this]() -> int32_t {
        for (int32_t id = kFirstId; id <= kLastId; ++id) {
            if (!Holds(id))
                return id;
        }
        return 0;
    };
    if (const int32_t id = firstFree())
        return id;
    std::erase_if(m_pending, [](const Request& r) { return !r.givenUp; });
    if (const int32_t id = firstFree())
        return id;
    return m_pending.front().id;
}

int32_t CGeoComRPCStack::Register(int32_t rpc)
{
    const int32_t id = Push();
    m_pending.push_back({id, rpc, false});
    // Given up again and again on a silent line, the oldest are forgotten at last.
    if (m_pending.size() > kMaxPending)
        m_pending.pop_front();
    return id;
}

int32_t CGeoComRPCStack::Pop(int32_t id)
{
    const auto oldest = Oldest(id);
    if (oldest == m_pending.end())
        return 0;
    const int32_t rpc = oldest->rpc;
    // The given-up requests sent before it were overtaken: their replies will not come any more.
    const auto at = static_cast<std::size_t>(oldest - m_pending.begin());
    std::deque<Request> kept;
    for (std::size_t i = 0; i < m_pending.size(); ++i) {
        if (i > at || (i < at && !m_pending[i].givenUp))
            kept.push_back(m_pending[i]);
    }
    m_pending.swap(kept);
    return rpc;
}

int32_t CGeoComRPCStack::Peek(int32_t id) const
{
    const auto oldest = Oldest(id);
    return oldest != m_pending.end() ? oldest->rpc : 0;
}

void CGeoComRPCStack::GiveUp(int32_t rpc)
{
    for (Request& request : m_pending) {
        if (rpc != 0 && request.rpc == rpc)
            request.givenUp = true;
    }
}

bool CGeoComRPCStack::IsGivenUp(int32_t id) const
{
    const auto oldest = Oldest(id);
    return oldest != m_pending.end() && oldest->givenUp;
}
