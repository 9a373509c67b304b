/*
 * Collects instrument reports in a single topmost window. ShowMessage is the way in: it gets the
 * window through GetInstance, which makes it if needed, then plays the sound and appends the line
 * built by FormatLine. KaSingleWindow keeps track of the window, so the functions here hold no
 * pointer of their own.
 */
#include "app/ui/instrument/CDlgTheodolitMessage.h"
#include "app/ui/text/KaVemoStrings.h"

#include "core/logging/KaLocalTime.h"
#include "langres/CResourceDll.h"
#include "uikit/KaMainWindow.h"
#include "uikit/KaSingleWindow.h"
#include "uikit/KaSystemSound.h"

#include <QListWidget>
#include <QVBoxLayout>

#include <cwchar>
#include <iterator>

namespace {

constexpr int kListId = 1153;

using Instance = KaSingleWindow<CDlgTheodolitMessage>;

} // namespace

CDlgTheodolitMessage::CDlgTheodolitMessage(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_list(new QListWidget(this))
{
    setModal(false);
    setWindowTitle(QString::fromStdWString(KaVemoString(DialogTextId(kDlgInstrumentMessage, kCtrlCaption))));
    m_list->setObjectName(QString::number(kListId));
    // A long report wraps, so that it can be read whole without scrolling sideways.
    m_list->setWordWrap(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lays the items out again when the window is resized, so the wrapping follows the new width.
    m_list->setResizeMode(QListView::Adjust);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    resize(560, 200);
}

CDlgTheodolitMessage::~CDlgTheodolitMessage() = default;

CDlgTheodolitMessage* CDlgTheodolitMessage::GetInstance()
{
    // The lambda makes the window when there is none; it is written inside the class because the
    // constructor is private.
    return Instance::Get([] {
        // Stays alive until the lambda returns and so spans the constructor's text lookup.
        const CResourceDll languageTexts;
        auto* window = new CDlgTheodolitMessage(KaMainWindow::Get());
        window->show();
        window->raise();
        return window;
    });
}

CDlgTheodolitMessage* CDlgTheodolitMessage::FindInstance()
{
    return Instance::Find();
}

void CDlgTheodolitMessage::CloseInstance()
{
    Instance::Close();
}

void CDlgTheodolitMessage::ShowMessage(const std::wstring& text)
{
    CDlgTheodolitMessage* window = GetInstance();
    KaSystemSound::Play("SystemExclamation");
    window->m_list->addItem(QString::fromStdWString(FormatLine(KaLocalTime::Now(), text)));
    // Keeps the newest report in view, as lines are added at the end.
    window->m_list->scrollToBottom();
}

std::wstring CDlgTheodolitMessage::FormatLine(const std::tm& time, const std::wstring& text)
{
    wchar_t prefix[32];
    // 13:05:09 becomes "13:05:09 : ", 11 characters, well within the 32. The returned length
    // excludes the terminator and is 0 on failure, when the buffer must not be read; the line is
    // then the text alone.
    const std::size_t length = std::wcsftime(prefix, std::size(prefix), L"%H:%M:%S : ", &time);
    return std::wstring(prefix, length) + text;
}
