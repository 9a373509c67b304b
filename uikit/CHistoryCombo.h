#pragma once
// An editable drop-down list that remembers its recent entries in the program's profile: the newest first,
// no entry twice, at most GetMaxHistoryItems of them, and the text that was current when it was saved.
//
// The shown text and the selected entry always agree: the entry whose text is shown is selected, and none is
// while the text names no entry. An entry is chosen only by the user: picking it from the list, or pressing
// Return on the text; then the choice handler gets the text. Leaving the field, the mouse wheel and the arrow
// keys choose nothing (Down opens the list). The box takes
// the Return key itself (its property TakesReturnProperty is true), so a window that swallows Return lets it
// through to the box. User-interface thread only.

#include "uikit/UiKitExport.h"

#include <QComboBox>

#include <functional>
#include <string>

class UIKIT_API CHistoryCombo : public QComboBox {
public:
    using ChoiceHandler = std::function<void(const std::wstring& text)>;
    // Set on widgets that handle the Return key themselves.
    static constexpr const char* TakesReturnProperty = "kaTakesReturn";

    // allowSort is kept for the callers; the history keeps its own order.
    explicit CHistoryCombo(int allowSort = 0, QWidget* parent = nullptr);

    // Puts the text at the top (moving it there when present); returns its index, -1 for an empty text. The
    // shown text stays, and so does the entry that shows it.
    int AddString(const std::wstring& text);
    // Shows text and selects its entry, or none when no entry has it.
    void SelectText(const std::wstring& text);
    // Reads the entries "<keyPrefix>0", "<keyPrefix>1", ... of the profile section, and with restoreCurrent
    // also the current text (entry currentKey, "Last" when empty); returns the current text.
    std::wstring LoadHistory(const std::string& section, const std::string& keyPrefix, bool restoreCurrent = true,
                             const std::string& currentKey = {});
    // Writes the entries back (first adding the current text with addCurrent) and removes entries beyond them.
    void SaveHistory(bool addCurrent = true);
    void SetMaxHistoryItems(int count);
    int GetMaxHistoryItems() const { return m_maxItems; }

    // Called with the text the user chose (see above).
    void SetChoiceHandler(ChoiceHandler handler) { m_onChoice = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Choose(const QString& text);

    std::string m_section;
    std::string m_keyPrefix;
    std::string m_currentKey;
    bool m_restoreCurrent = false;
    int m_maxItems = 10;
    ChoiceHandler m_onChoice;
};
