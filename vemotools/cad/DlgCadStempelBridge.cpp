#include "vemotools/cad/DlgCadStempelBridge.h"

DlgCadStempelBridge::DlgCadStempelBridge(int stamp) : m_stamp(stamp), m_sequence(kDefaultTokens)
{
    m_sequence.ReadFromRegistry(RegistryKey(), kTokensValue);
}

DlgCadStempelBridge::~DlgCadStempelBridge() = default;

std::string DlgCadStempelBridge::RegistryKey() const { return kRegistryKeyPrefix + std::to_string(m_stamp); }

bool DlgCadStempelBridge::SetTokenText(const std::wstring& tokenText)
{
    m_sequence.SetTokenText(tokenText);
    OnSequenceChanged();
    return m_sequence.SaveToRegistry(RegistryKey(), kTokensValue);
}

KaPoint DlgCadStempelBridge::GetTextPosition(const KaPoint& first, const KaPoint& second) const
{
    return KaPoint(0, (first.x + second.x) / 2, (first.y + second.y) / 2, (first.z + second.z) / 2);
}
