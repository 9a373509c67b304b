#pragma once
// An editable drop-down list that remembers its recent entries in the program's profile: the newest first,
// no entry twice, at most GetMaxHistoryItems of them, and the text that was current when it was saved.

#include "uikit/UiKitExport.h"

#include <QComboBox>

#include <string>

class UIKIT_API CHistoryCombo : public QComboBox {
public:
    // allowSort is kept for the callers; the history keeps its own order.
    explicit CHistoryCombo(int allowSort = 0, QWidget* parent = nullptr);

    // Puts the text at the top (moving it there when present); returns its index, -1 for an empty text.
    int AddString(const std::wstring& text);
    // Reads the entries "<keyPrefix>0", "<keyPrefix>1", ... of the profile section, and with restoreCurrent
    // also the current text (entry currentKey, "Last" when empty); returns the current text.
    std::wstring LoadHistory(const std::string& section, const std::string& keyPrefix, bool restoreCurrent = true,
                             const std::string& currentKey = {});
    // Writes the entries back (first adding the current text with addCurrent) and removes entries beyond them.
    void SaveHistory(bool addCurrent = true);
    void SetMaxHistoryItems(int count);
    int GetMaxHistoryItems() const { return m_maxItems; }

private:
    std::string m_section;
    std::string m_keyPrefix;
    std::string m_currentKey;
    bool m_restoreCurrent = false;
    int m_maxItems = 10;
};
