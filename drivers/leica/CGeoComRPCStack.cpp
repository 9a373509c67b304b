#include "drivers/leica/CGeoComRPCStack.h"

int32_t CGeoComRPCStack::Push()
{
    for (int32_t id = 1; id <= 6; ++id) {
        if (m_slots[id] == 0)
            return id;
    }
    m_slots.fill(0);
    return 1;
}

int32_t CGeoComRPCStack::Register(int32_t rpc)
{
    const int32_t id = Push();
    m_slots[id] = rpc;
    return id;
}

int32_t CGeoComRPCStack::Pop(int32_t id)
{
    if (!InTable(id))
        return 0;
    const int32_t rpc = m_slots[id];
    m_slots[id] = 0;
    return rpc;
}

int32_t CGeoComRPCStack::Peek(int32_t id) const
{
    return InTable(id) ? m_slots[id] : 0;
}
