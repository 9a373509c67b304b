#include "uikit/CHistoryCombo.h"
#include "uikit/KaAppProfile.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace history_combo {
namespace {

constexpr Qt::MatchFlags kExact = Qt::MatchFixedString | Qt::MatchCaseSensitive;

} // namespace
} // namespace history_combo

CHistoryCombo::CHistoryCombo(int, QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // A combo box of its own chooses the entry that the text names when the field is left; here leaving the
    // field chooses nothing.
    QObject::disconnect(lineEdit(), SIGNAL(editingFinished()), this, nullptr);
    QObject::connect(this, &QComboBox::activated, this, [this](int index) { Choose(itemText(index)); });
    setProperty(TakesReturnProperty, true);
}

void CHistoryCombo::keyPressEvent(QKeyEvent* event)
{
    // The arrow and page keys of a combo box step through its entries and choose each: here Down opens the
    // list to pick from, and the others do nothing.
    const int key = event->key();
    if ((key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)
        && !(event->modifiers() & Qt::AltModifier)) {
        event->accept();
        if (key == Qt::Key_Down)
            showPopup();
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        QComboBox::keyPressEvent(event);
        return;
    }
    // Taken here, so that it reaches no default button of the window.
    event->accept();
    Choose(currentText());
}

void CHistoryCombo::wheelEvent(QWheelEvent* event)
{
    // The wheel scrolls what lies beneath, never through the entries.
    event->ignore();
}

void CHistoryCombo::Choose(const QString& text)
{
    // The selection follows the text chosen; a handler that changes the text again has the last word.
    SelectText(text.toStdWString());
    if (m_onChoice && !text.isEmpty())
        m_onChoice(text.toStdWString());
}

void CHistoryCombo::SelectText(const std::wstring& text)
{
    const QString shown = QString::fromStdWString(text);
    const int index = findText(shown, history_combo::kExact);
    if (currentIndex() != index)
        setCurrentIndex(index);
    if (currentText() != shown)
        setEditText(shown);
}

int CHistoryCombo::AddString(const std::wstring& text)
{
    if (text.empty())
        return -1;
    const QString entry = QString::fromStdWString(text);
    const std::wstring shown = currentText().toStdWString();
    if (const int found = findText(entry, history_combo::kExact); found >= 0)
        removeItem(found);
    insertItem(0, entry);
    while (count() > m_maxItems)
        removeItem(count() - 1);
    SelectText(shown);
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
        if (!entry->empty() && findText(QString::fromStdWString(*entry), history_combo::kExact) < 0)
            addItem(QString::fromStdWString(*entry));
    }
    std::wstring current;
    if (restoreCurrent)
        current = KaAppProfile::GetText(m_section, m_currentKey).value_or(L"");
    SelectText(current);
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
    SelectText(currentText().toStdWString());
}
