#include "drivers/common/CDlgPropertyValueItemEditBase.h"

bool CDlgPropertyValueItemEditBase::ShowEditor(CDlgPropertyValueEditorHost& host)
{
    if (m_editor)
        return true;
    m_editor = host.CreateEditor(MaxLength());
    if (!m_editor)
        return false;
    std::wstring unused;
    ExchangeValue(*m_editor, false, unused);
    return true;
}

CDlgPropertyValueItem::HideResult CDlgPropertyValueItemEditBase::HideEditor(std::wstring& why)
{
    if (!m_editor)
        return HideResult::NoEditor;
    if (!ExchangeValue(*m_editor, true, why)) {
        m_editor->Focus();
        return HideResult::Refused;
    }
    m_editor.reset();
    return HideResult::Hidden;
}
