#include "drivers/leica/CGeoComRPCStack.h"

int32_t CGeoComRPCStack::Push()
{
    for (int32_t id = 1; id <= 6; ++id) {
        if (m_slots[id] == 0)
            return id;
    }
    m_slots.fill(0);
    m_givenUp.fill(false);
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
    m_givenUp[id] = false;
    return rpc;
}

void CGeoComRPCStack::GiveUp(int32_t rpc)
{
    for (int32_t id = 0; id < kSlots; ++id) {
        if (rpc != 0 && m_slots[id] == rpc)
            m_givenUp[id] = true;
    }
}

int32_t CGeoComRPCStack::Peek(int32_t id) const
{
    return InTable(id) ? m_slots[id] : 0;
}
