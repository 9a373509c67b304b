#pragma once
// A CDataQueue that several threads share: Push, Pop, Front and GetCountLocked run under its lock.

#include "app/instrument/CDataQueue.h"

#include <cstdint>
#include <mutex>

class CThreadMessageQueue : public CDataQueue {
public:
    std::uintptr_t Push(std::uintptr_t value) override;
    std::uintptr_t Pop() override;
    std::uintptr_t Front() const override;
    virtual std::int32_t GetCountLocked() const;

private:
    mutable std::mutex m_lock;
};
