#include "core/objects/KaFlag.h"

#include "core/container/CZipWrapper.h"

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

bool KaFlag::WriteV9(CZipWrapper* zip) const
{
    return zip && zip->WriteValue(m_word);
}

bool KaFlag::ReadV9(CZipWrapper* zip)
{
    return zip && zip->ReadValue(m_word);
}
