/*
 * Collects instrument messages as time-stamped lines in one shared, non-modal window, created when
 * first needed. The pointer behind Instance() is the only record of that window. The finished
 * handler, the destructor and CloseInstance clear it, so that the next ShowMessage builds a new
 * window and does not write to a deleted one. The pointer has no lock and the code creates
 * widgets, so calls belong on the user-interface thread.
 */
#include "app/ui/CDlgTheodolitMessage.h"
#include "app/ui/KaVemoStrings.h"

#include "core/logging/KaLocalTime.h"
#include "langres/CResourceDll.h"
#include "uikit/KaMainWindow.h"
#include "uikit/KaSystemSound.h"

#include <QListWidget>
#include <QVBoxLayout>

#include <cwchar>
#include <iterator>

namespace {

constexpr int kListId = 1153;

CDlgTheodolitMessage*& Instance()
{
    static CDlgTheodolitMessage* instance = nullptr;
    return instance;
}

} // namespace

CDlgTheodolitMessage::CDlgTheodolitMessage(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_list(new QListWidget(this))
{
    // Qt deletes the window on closing, so it has to be created with new, as GetInstance does.
    setAttribute(Qt::WA_DeleteOnClose);
    // Closed by the user, it is no longer the window; it deletes itself afterwards.
    connect(this, &QDialog::finished, this, [this] {
        if (Instance() == this)
            Instance() = nullptr;
    });
    setModal(false);
    setWindowTitle(QString::fromStdWString(KaVemoString(DialogTextId(kDlgInstrumentMessage, kCtrlCaption))));
    m_list->setObjectName(QString::number(kListId));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    resize(420, 180);
}

CDlgTheodolitMessage::~CDlgTheodolitMessage()
{
    // A closed window is deleted later, when a new one may already be registered; the comparison
    // keeps that one.
    if (Instance() == this)
        Instance() = nullptr;
}

CDlgTheodolitMessage* CDlgTheodolitMessage::GetInstance()
{
    if (!Instance()) {
        const CResourceDll languageTexts;
        Instance() = new CDlgTheodolitMessage(KaMainWindow::Get());
        Instance()->show();
        Instance()->raise();
    }
    return Instance();
}

CDlgTheodolitMessage* CDlgTheodolitMessage::FindInstance()
{
    return Instance();
}

void CDlgTheodolitMessage::CloseInstance()
{
    if (CDlgTheodolitMessage* window = Instance()) {
        // Cleared before the delete, so that nothing finds a half-destroyed window.
        Instance() = nullptr;
        delete window;
    }
}

void CDlgTheodolitMessage::ShowMessage(const std::wstring& text)
{
    CDlgTheodolitMessage* window = GetInstance();
    KaSystemSound::Play("SystemExclamation");
    window->m_list->addItem(QString::fromStdWString(FormatLine(KaLocalTime::Now(), text)));
    window->m_list->scrollToBottom();
}

std::wstring CDlgTheodolitMessage::FormatLine(const std::tm& time, const std::wstring& text)
{
    wchar_t prefix[32];
    const std::size_t length = std::wcsftime(prefix, std::size(prefix), L"%H:%M:%S : ", &time);
    // A prefix such as "14:05:09 : " has 11 characters and fits the buffer of 32.
    return std::wstring(prefix, length) + text;
}
