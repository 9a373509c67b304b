#pragma once
// 32-bit flag word whose bit meanings belong to the class that carries it.

#include "core/KasoExport.h"

#include <cstdint>

class CZipWrapper;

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

    // Binary record: the word, 4 bytes.
    bool WriteV9(CZipWrapper* zip) const;
    bool ReadV9(CZipWrapper* zip);

private:
    std::int32_t m_word = 0;
};
