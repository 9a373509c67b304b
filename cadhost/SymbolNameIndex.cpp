/*
 * A position goes into the first empty slot from its masked hash onward, and look-ups walk the
 * same way until an empty slot. Remove only marks slots, so m_used falls only when Grow rebuilds
 * the array.
 */
#include "cadhost/SymbolNameIndex.h"

#include <utility>

namespace cadhost {

void SymbolNameIndex::Add(std::size_t hash, std::size_t position)
{
    // Keeps half the slots empty, so that each walk ends: with 16 slots, the ninth Add grows
    // first.
    if (2 * (m_used + 1) > m_slots.size())
        Grow();
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = hash & mask;
    while (m_slots[i].position != kEmpty)
        i = (i + 1) & mask;
    m_slots[i] = {hash, position};
    ++m_used;
}

void SymbolNameIndex::Remove(std::size_t hash, std::size_t position)
{
    if (m_slots.empty())
        return;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask; m_slots[i].position != kEmpty; i = (i + 1) & mask) {
        if (m_slots[i].hash == hash && m_slots[i].position == position) {
            // Left in place as removed, so that the positions behind it are still found.
            m_slots[i].position = kRemoved;
            return;
        }
    }
}

void SymbolNameIndex::Grow()
{
    std::vector<Slot> old = std::exchange(m_slots, {});
    std::size_t live = 0;
    for (const Slot& slot : old)
        if (slot.position != kEmpty && slot.position != kRemoved)
            ++live;
    std::size_t size = 16;
    // Sized by live entries alone: 8 give 64 slots, so the Add calls below cannot grow again.
    while (size < 4 * (live + 1))
        size *= 2;
    m_slots.resize(size);
    m_used = 0;
    for (const Slot& slot : old)
        if (slot.position != kEmpty && slot.position != kRemoved)
            Add(slot.hash, slot.position);
}

} // namespace cadhost
