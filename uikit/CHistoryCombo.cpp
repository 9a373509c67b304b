#include "uikit/CHistoryCombo.h"
#include "uikit/KaAppProfile.h"

CHistoryCombo::CHistoryCombo(int, QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

int CHistoryCombo::AddString(const std::wstring& text)
{
    if (text.empty())
        return -1;
    const QString entry = QString::fromStdWString(text);
    const QString current = currentText();
    if (const int found = findText(entry, Qt::MatchFixedString | Qt::MatchCaseSensitive); found >= 0)
        removeItem(found);
    insertItem(0, entry);
    while (count() > m_maxItems)
        removeItem(count() - 1);
    setEditText(current);
    return 0;
}

std::wstring CHistoryCombo::LoadHistory(const std::string& section, const std::string& keyPrefix, bool restoreCurrent,
                                        const std::string& currentKey)
{
    m_section = section;
    m_keyPrefix = keyPrefix;
    m_restoreCurrent = restoreCurrent;
    m_currentKey = currentKey.empty() ? std::string("Last") : currentKey;
    clear();
    for (int i = 0; i < m_maxItems; ++i) {
        const auto entry = KaAppProfile::GetText(m_section, m_keyPrefix + std::to_string(i));
        if (!entry)
            break;
        if (!entry->empty() && findText(QString::fromStdWString(*entry), Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
            addItem(QString::fromStdWString(*entry));
    }
    std::wstring current;
    if (restoreCurrent) {
        current = KaAppProfile::GetText(m_section, m_currentKey).value_or(L"");
        setEditText(QString::fromStdWString(current));
    }
    return current;
}

void CHistoryCombo::SaveHistory(bool addCurrent)
{
    if (m_section.empty())
        return;
    if (addCurrent)
        AddString(currentText().toStdWString());
    int i = 0;
    for (; i < count(); ++i)
        KaAppProfile::SetText(m_section, m_keyPrefix + std::to_string(i), itemText(i).toStdWString());
    for (; i < m_maxItems; ++i)
        KaAppProfile::DeleteEntry(m_section, m_keyPrefix + std::to_string(i));
    if (m_restoreCurrent)
        KaAppProfile::SetText(m_section, m_currentKey, currentText().toStdWString());
}

void CHistoryCombo::SetMaxHistoryItems(int count)
{
    m_maxItems = count > 0 ? count : 1;
    while (this->count() > m_maxItems)
        removeItem(this->count() - 1);
}
