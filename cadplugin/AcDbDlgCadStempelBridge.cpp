/*
 * Shows a stamp's token sequence as a form of the current session for as long as the object lives,
 * with edits passed to the base class.
 */
#include "cadplugin/AcDbDlgCadStempelBridge.h"

#include "cadhost/Session.h"

#include <string>

AcDbDlgCadStempelBridge::AcDbDlgCadStempelBridge(int stamp)
    : DlgCadStempelBridge(stamp), m_form(L"stamp" + std::to_wstring(stamp))
{
    m_form.AddProperty(
        L"tokens", [this] { return GetStempelSequenz().GetAsTokenText(); },
        [this](const std::wstring& tokens) {
            SetTokenText(tokens);
            return true;
        });
    if (cadhost::Session* session = cadhost::Session::Current()) {
        session->AddForm(&m_form);
        m_shown = true;
    }
}

AcDbDlgCadStempelBridge::~AcDbDlgCadStempelBridge()
{
    // Only a form that was added is removed, while m_form still exists.
    if (cadhost::Session* session = cadhost::Session::Current(); m_shown && session)
        session->RemoveForm(&m_form);
}
