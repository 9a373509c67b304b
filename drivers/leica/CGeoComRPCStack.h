#pragma once
// The table of pending GeoCOM requests: the RPC number awaited for each transaction identifier, in the
// order the requests were sent. The instrument answers in that order, so a given-up request that an answered
// later one overtook will never answer, and a reply goes to the oldest request of its identifier.

#include <cstddef>
#include <cstdint>
#include <deque>

class CGeoComRPCStack {
public:
    virtual ~CGeoComRPCStack() = default;

    // The first identifier of 1 to 6 that no pending request holds. When all six are taken, the requests
    // still awaited (not given up) are dropped and the first freed identifier is used; when all six are given
    // up, the identifier of the oldest one, whose reply still comes first.
    int32_t Push();
    // Push, then a request for rpc is pending under the identifier; returns the identifier.
    int32_t Register(int32_t rpc);
    // The RPC number awaited by the oldest request of the identifier, which is no longer pending, together
    // with the given-up requests sent before it; 0 when none awaits it.
    int32_t Pop(int32_t id);
    // As Pop, leaving the table as it is.
    int32_t Peek(int32_t id) const;
    // The requests awaiting rpc are given up: they stay pending, so that their late replies are known as late
    // and no new request shares their identifier while another one is free.
    void GiveUp(int32_t rpc);
    // True when the oldest request of the identifier is given up.
    bool IsGivenUp(int32_t id) const;

private:
    struct Request {
        int32_t id;
        int32_t rpc;
        bool givenUp;
    };
    static constexpr int32_t kFirstId = 1;
    static constexpr int32_t kLastId = 6;
    static constexpr std::size_t kMaxPending = 64;

    bool Holds(int32_t id) const;
    // The oldest request of the identifier, or end.
    std::deque<Request>::const_iterator Oldest(int32_t id) const;

    std::deque<Request> m_pending; // oldest first
};
