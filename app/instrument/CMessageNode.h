#pragma once
// A list node carrying one pointer-sized value, which it does not own.

#include "core/objects/KaBaseListnode.h"

#include <cstdint>

class CMessageNode : public KaBaseListnode {
public:
    explicit CMessageNode(std::uintptr_t value = 0) : m_value(value) {}
    ~CMessageNode() override;

    std::uintptr_t GetValue() const { return m_value; }

private:
    std::uintptr_t m_value;
};
