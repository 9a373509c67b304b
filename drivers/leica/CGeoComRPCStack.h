#pragma once
// The table of pending GeoCOM requests: the RPC number awaited for each transaction identifier.

#include <array>
#include <cstdint>

class CGeoComRPCStack {
public:
    virtual ~CGeoComRPCStack() = default;

    // The first free identifier of 1 to 6; when all six are taken the whole table is cleared and 1 is used.
    int32_t Push();
    // Push, then the RPC number is stored in the slot; returns the identifier.
    int32_t Register(int32_t rpc);
    // The RPC number awaited for the identifier, which becomes free; 0 for a free slot or an identifier
    // outside 0 to 7.
    int32_t Pop(int32_t id);
    // As Pop, leaving the slot taken.
    int32_t Peek(int32_t id) const;
    // The requests awaiting rpc are given up: their slots stay taken, so that their late replies are known
    // as late and no new request shares their identifier.
    void GiveUp(int32_t rpc);
    // True while the identifier's request is given up (until its reply pops it).
    bool IsGivenUp(int32_t id) const { return InTable(id) && m_givenUp[id]; }

private:
    static bool InTable(int32_t id) { return id >= 0 && id < kSlots; }

    static constexpr int32_t kSlots = 8;
    std::array<int32_t, kSlots> m_slots{};
    std::array<bool, kSlots> m_givenUp{};
};
