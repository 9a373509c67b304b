/*
 * Coordinates a tab bar, a widget stack and the pages, keeping the shown tab in step with
 * m_active. User clicks and program calls both end in SetActivePage, where the old page may refuse
 * to be left and the new one to be entered. Pages are created on first activation. The ways of
 * closing meet in done(), which tears down the pages and the application-wide key filter installed
 * by showEvent.
 */
#include "uikit/ETSLayoutPropertySheet.h"
#include "uikit/KaQtTranslations.h"
#include "uikit/ETSLayoutPropertyPage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

ETSLayoutPropertySheet::ETSLayoutPropertySheet(const QString& caption, QWidget* parent, int selectPage)
    : QDialog(parent)
    , m_caption(caption)
    , m_selectPage(selectPage)
    , m_tabs(new QTabBar(this))
    , m_stack(new QStackedWidget(this))
    , m_bottomPane(new QHBoxLayout)
    , m_ok(new QPushButton(KaQtTranslations::ButtonText("OK"), this))
    , m_cancel(new QPushButton(KaQtTranslations::ButtonText("Cancel"), this))
    , m_apply(new QPushButton(KaQtTranslations::ButtonText("Apply"), this))
{
    setWindowTitle(caption);
    setSizeGripEnabled(true);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    // Every tab stays in sight: the sheet is at least as wide as its tabs.
    m_tabs->setUsesScrollButtons(false);
    m_stack->setFrameShape(QFrame::StyledPanel);
    // Dialog buttons are auto-default in Qt and would take over the Enter key when focused;
    // turning that off leaves it with OK.
    for (QPushButton* button : {m_ok, m_cancel, m_apply})
        button->setAutoDefault(false);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) { OnTabChanged(index); });
}

ETSLayoutPropertySheet::~ETSLayoutPropertySheet()
{
    // Covers a sheet that is destroyed while shown, without passing through done().
    if (m_filtering)
        qApp->removeEventFilter(this);
    // The pages are the derived sheet's members and went before this; nothing of them may be touched here.
}

void ETSLayoutPropertySheet::AddPage(ETSLayoutPropertyPage* page)
{
    page->m_sheet = this;
    m_pages.push_back(page);
    m_stack->addWidget(page);
    // The first tab added becomes current and emits currentChanged; blocking it keeps
    // SetActivePage from running while pages are still being added.
    const QSignalBlocker quiet(m_tabs);
    m_tabs->addTab(page->GetCaption());
}

ETSLayoutPropertyPage* ETSLayoutPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

int ETSLayoutPropertySheet::GetPageIndex(const ETSLayoutPropertyPage* page) const
{
    const auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

bool ETSLayoutPropertySheet::SetActivePage(int index)
{
    ETSLayoutPropertyPage* next = GetPage(index);
    if (!next)
        return false;
    if (index == m_active)
        return true;
    // Before the window is built the index is only remembered; OnInitDialog activates that page.
    if (!m_initialized) {
        m_selectPage = index;
        return true;
    }
    // The current page is asked first, so a refusal leaves the next page uncreated. A click has
    // already moved the tab bar by then, hence ShowTab puts it back.
    if (ETSLayoutPropertyPage* current = GetActivePage(); current && !current->OnKillActive()) {
        ShowTab(m_active);
        return false;
    }
    next->Create();
    if (!next->OnSetActive()) {
        // The current page has already agreed to be left, so it is told that it is active again.
        // m_active has not changed yet.
        if (ETSLayoutPropertyPage* current = GetActivePage())
            current->OnSetActive();
        ShowTab(m_active);
        return false;
    }
    m_active = index;
    ShowTab(index);
    return true;
}

bool ETSLayoutPropertySheet::SetActivePage(ETSLayoutPropertyPage* page)
{
    return SetActivePage(GetPageIndex(page));
}

void ETSLayoutPropertySheet::ShowTab(int index)
{
    // Without the blocker, setting the tab would emit currentChanged and enter SetActivePage
    // again.
    const QSignalBlocker quiet(m_tabs);
    if (index >= 0) {
        m_tabs->setCurrentIndex(index);
        m_stack->setCurrentIndex(index);
    }
}

void ETSLayoutPropertySheet::OnTabChanged(int index)
{
    SetActivePage(index);
}

QPushButton* ETSLayoutPropertySheet::GetButton(int id) const
{
    switch (id) {
    case ButtonOk:
        return m_ok;
    case ButtonCancel:
        return m_cancel;
    case ButtonApply:
        return m_apply;
    default:
        return nullptr;
    }
}

void ETSLayoutPropertySheet::DestroyButton(int id)
{
    // An unknown id also binds to m_apply here, so the check below must come before the delete.
    QPushButton*& button = id == ButtonOk ? m_ok : id == ButtonCancel ? m_cancel : m_apply;
    if (id != ButtonOk && id != ButtonCancel && id != ButtonApply)
        return;
    delete button;
    // The null pointer makes OnInitDialog skip the button and GetButton report it as gone.
    button = nullptr;
}

void ETSLayoutPropertySheet::CreateWindow()
{
    if (m_initialized)
        return;
    m_initialized = true;
    OnInitDialog();
}

int ETSLayoutPropertySheet::DoModal()
{
    CreateWindow();
    return exec();
}

void ETSLayoutPropertySheet::EndDialog(int result)
{
    done(result);
}

bool ETSLayoutPropertySheet::OnInitDialog()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_stack, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(m_bottomPane, 1);
    CreateControls(m_bottomPane);
    for (QPushButton* button : {m_ok, m_cancel, m_apply}) {
        if (button)
            bottom->addWidget(button);
    }
    if (m_apply)
        m_apply->setEnabled(false);
    layout->addLayout(bottom);

    // With three pages a request for 7 becomes 2 and -1 becomes 0. With no pages both bounds are 0
    // and GetPage returns null, so nothing is activated.
    const int first = std::clamp(m_selectPage, 0, std::max(0, GetPageCount() - 1));
    if (ETSLayoutPropertyPage* page = GetPage(first)) {
        page->Create();
        page->OnSetActive();
        m_active = first;
        ShowTab(first);
    }
    return true;
}

void ETSLayoutPropertySheet::CreateControls(QHBoxLayout*) {}

void ETSLayoutPropertySheet::OnOK()
{
    // Asking the active page is enough, because the pages visited earlier had to pass OnKillActive
    // before they were left.
    if (ETSLayoutPropertyPage* page = GetActivePage(); page && !page->OnKillActive())
        return;
    EndDialog(IdOk);
}

void ETSLayoutPropertySheet::OnCancel()
{
    EndDialog(IdCancel);
}

bool ETSLayoutPropertySheet::OnSysClose()
{
    return true;
}

bool ETSLayoutPropertySheet::PreTranslateMessage(QObject*, QEvent*)
{
    return false;
}

void ETSLayoutPropertySheet::closeEvent(QCloseEvent* event)
{
    // The event is ignored so that Qt does not close the window itself; closing goes through
    // OnCancel, and an OnSysClose that returns false keeps the sheet open.
    event->ignore();
    if (OnSysClose())
        OnCancel();
}

void ETSLayoutPropertySheet::reject()
{
    OnCancel();
}

void ETSLayoutPropertySheet::done(int result)
{
    // The pages hear OnDestroy before QDialog::done hides the sheet and ends exec(), while their
    // controls still exist. Pages that were never opened are skipped inside Destroy.
    for (ETSLayoutPropertyPage* page : m_pages)
        page->Destroy();
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    QDialog::done(result);
}

void ETSLayoutPropertySheet::showEvent(QShowEvent* event)
{
    CreateWindow();
    // A window can be shown more than once; the flag keeps one installation matched by one
    // removal.
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
    QDialog::showEvent(event);
}

bool ETSLayoutPropertySheet::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The filter sits on the application and sees events of other windows too, so key presses
        // are passed on only for the sheet and the widgets inside it. A true result from
        // PreTranslateMessage swallows the key.
        if (widget && (widget == this || isAncestorOf(widget)) && event->type() == QEvent::KeyPress &&
            PreTranslateMessage(watched, event))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
