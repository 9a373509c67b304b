#pragma once
// A snapshot of the machine's memory, taken when the object is built.

#include "platform/SystemFacts.h"

class CMemoryStatus {
public:
    CMemoryStatus() : m_status(kaplat::SystemFacts::MemoryStatus()) {}
    virtual ~CMemoryStatus() = default;

    const kaplat::SystemFacts::Memory& Status() const { return m_status; }
    void DbgPrintf() const {}

private:
    kaplat::SystemFacts::Memory m_status;
};
