#include "core/objects/KaFlag.h"

int KaFlag::SetFlag(int mask)
{
    return m_word |= mask;
}

int KaFlag::ClearFlag(int mask)
{
    return m_word &= ~mask;
}

int KaFlag::ToggleFlag(int mask)
{
    return m_word ^= mask;
}

int KaFlag::IsFlagSet(int mask) const
{
    return m_word & mask;
}

int KaFlag::GetFlag() const
{
    return m_word;
}
