#pragma once
// First-in first-out queue of pointer-sized values. 0 stands for "nothing", so 0 is never queued.

#include "app/instrument/CMessageNode.h"
#include "core/objects/TKaBaseListHeader.h"

#include <atomic>
#include <cstdint>

// Not locked; only its count may be read from another thread.
class CDataQueue {
public:
    CDataQueue() = default;
    virtual ~CDataQueue();
    CDataQueue(const CDataQueue&) = delete;
    CDataQueue& operator=(const CDataQueue&) = delete;

    virtual std::int32_t GetCount() const;
    // Appends value; returns it.
    virtual std::uintptr_t Push(std::uintptr_t value);
    // Takes the oldest value; 0 when the queue is empty.
    virtual std::uintptr_t Pop();
    // The oldest value without taking it; 0 when the queue is empty.
    virtual std::uintptr_t Front() const;

private:
    TKaBaseListHeader<CMessageNode> m_nodes;
    std::atomic<std::int32_t> m_count{0};
};
