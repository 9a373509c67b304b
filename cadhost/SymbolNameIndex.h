#pragma once
// Positions of a symbol table's records by the hash of their names, in one flat array: a look-up touches
// few places in memory however large the table grows. The table tells which positions hold the name.

#include "cadhost/CadhostExport.h"

#include <cstddef>
#include <vector>

namespace cadhost {

class CADHOST_API SymbolNameIndex {
public:
    void Add(std::size_t hash, std::size_t position);
    // Takes out the position added under hash; nothing when there is none.
    void Remove(std::size_t hash, std::size_t position);
    // Calls visit(position) for every position added under hash, in no particular order.
    template <class Visit>
    void ForEach(std::size_t hash, Visit visit) const
    {
        if (m_slots.empty())
            return;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask; m_slots[i].position != kEmpty; i = (i + 1) & mask)
            if (m_slots[i].hash == hash && m_slots[i].position != kRemoved)
                visit(m_slots[i].position);
    }

private:
    struct Slot {
        std::size_t hash = 0;
        std::size_t position = kEmpty;
    };
    static constexpr std::size_t kEmpty = ~std::size_t{0};
    static constexpr std::size_t kRemoved = kEmpty - 1;

    void Grow();

    // A power of two of slots, at most half of them used (removed ones included).
    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
};

} // namespace cadhost
