#pragma once
// A combo box without a window: its entries (text and item data), the selected entry, and the text in its edit
// field, which the user may type over. Stands in for the combo box of a dialog that the plug-in fills and reads.

#include <cstdint>
#include <string>
#include <vector>

class KaComboBox {
public:
    struct Entry {
        std::wstring text;
        std::uint64_t data = 0;
    };

    // Removes every entry and the selection; the edit text goes too.
    void ResetContent()
    {
        m_entries.clear();
        m_selection = -1;
        m_text.clear();
    }
    // Appends an entry; returns its index.
    int AddString(const std::wstring& text)
    {
        m_entries.push_back(Entry{text, 0});
        return static_cast<int>(m_entries.size()) - 1;
    }
    // False for an index outside the list.
    bool SetItemData(int index, std::uint64_t data)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= m_entries.size())
            return false;
        m_entries[static_cast<std::size_t>(index)].data = data;
        return true;
    }
    // Selects the entry and shows its text; -1 (or an index outside the list) clears the selection.
    void SetCurSel(int index)
    {
        m_selection = index >= 0 && static_cast<std::size_t>(index) < m_entries.size() ? index : -1;
        if (m_selection >= 0)
            m_text = m_entries[static_cast<std::size_t>(m_selection)].text;
    }
    int GetCurSel() const { return m_selection; }
    // What the user typed: selects the entry of that text, or none.
    void SetWindowText(const std::wstring& text)
    {
        m_text = text;
        m_selection = -1;
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].text == text)
                m_selection = static_cast<int>(i);
    }
    const std::wstring& GetWindowText() const { return m_text; }
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
    int m_selection = -1;
    std::wstring m_text;
};
