#pragma once
// 32-bit flag word whose bit meanings belong to the class that carries it.

#include "core/KasoExport.h"

#include <cstdint>

class KASO_API KaFlag {
public:
    KaFlag() = default;

    // Each returns the new word.
    int SetFlag(int mask);
    int ClearFlag(int mask);
    int ToggleFlag(int mask);

    // Non-zero when any bit of mask is set.
    int IsFlagSet(int mask) const;
    int GetFlag() const;

private:
    std::int32_t m_word = 0;
};
