/*
 * Turns pairs of localized and global keywords into the prompt's option text and the host's
 * keyword string, and maps an entered word back to its index, which follows the order of the Add
 * calls.
 */
#include "cadplugin/AcUiKeyword.h"

#include <algorithm>

void AcUiKeyword::Add(const std::wstring& localized, const std::wstring& global)
{
    m_global.push_back(global);
    m_localized.push_back(localized);
}

std::wstring AcUiKeyword::DisplayText() const
{
    if (m_localized.empty())
        return {};
    std::wstring text = L"[";
    for (std::size_t i = 0; i < m_localized.size(); ++i) {
        if (i > 0)
            text += L'/';
        text += m_localized[i];
    }
    return text + L"]";
}

std::wstring AcUiKeyword::InitText() const
{
    std::wstring text;
    for (const std::wstring& keyword : m_localized)
        text += keyword + L" ";
    text += L"_ ";
    for (const std::wstring& keyword : m_global)
        text += keyword + L" ";
    return text;
}

int AcUiKeyword::Find(const std::wstring& input) const
{
    // The global list goes first: input equal to global word 2 and also to localized word 0 gives
    // 2.
    for (const std::vector<std::wstring>* list : {&m_global, &m_localized}) {
        const auto it = std::find(list->begin(), list->end(), input);
        if (it != list->end())
            return static_cast<int>(it - list->begin());
    }
    return -1;
}
