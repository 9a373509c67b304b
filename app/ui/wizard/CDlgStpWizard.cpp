/*
 * Hosts the four station pages in a modal QWizard and passes control between them. Page changes
 * arrive in OnCurrentIdChanged, which deactivates the page last shown before it activates the new
 * one, while nextId leaves the route to the current page. Callers go in through DoModal, because
 * it asks about an existing local system and resets the flag that keeps the start page from asking
 * a second time.
 */
#include "app/ui/wizard/CDlgStpWizard.h"

#include "app/instrument/KaTheodolit.h"
#include "app/project/CVemoProject.h"
#include "app/ui/sheet/CKaVemoApp.h"
#include "app/ui/wizard/CPropPageWizStpDefine.h"
#include "app/ui/wizard/CPropPageWizStpLocalSys.h"
#include "app/ui/wizard/CPropPageWizStpSetXAxis.h"
#include "app/ui/wizard/CPropPageWizStpSetXAxisFree.h"
#include "app/ui/sheet/CPropSheetMain.h"
#include "app/ui/text/KaVemoStationStrings.h"
#include "platform/MessageBox.h"
#include "uikit/KaMainWindow.h"

namespace {

// The pages' long check box texts fit in one line.
constexpr int kMinWidth = 780;
constexpr int kMinHeight = 440;

} // namespace

CDlgStpWizard::CDlgStpWizard(QWidget* parent, KaTheodolit* instrument, CVemoProject* project, CKaVemoIpc* ipc)
    : QWizard(parent ? parent : KaMainWindow::Get()), m_instrument(instrument), m_project(project), m_ipc(ipc)
{
    setWindowTitle(QString::fromStdWString(KaVemoString(kStrWizardCaption)));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage, true);
    setMinimumSize(kMinWidth, kMinHeight);
    setPage(KaStpWizardState::PageDefine, new CPropPageWizStpDefine(this));
    setPage(KaStpWizardState::PageLocalSys, new CPropPageWizStpLocalSys(this));
    setPage(KaStpWizardState::PageXAxis, new CPropPageWizStpSetXAxis(this));
    setPage(KaStpWizardState::PageXAxisFree, new CPropPageWizStpSetXAxisFree(this));
    // Without an explicit start id QWizard would begin at the page with the lowest id.
    setStartId(KaStpWizardState::PageLocalSys);
    connect(this, &QWizard::currentIdChanged, this, [this](int id) { OnCurrentIdChanged(id); });
    // Runs on accept and on reject. Clearing the pointer keeps the destructor from deactivating
    // the same page twice.
    connect(this, &QDialog::finished, this, [this] {
        if (m_active)
            m_active->OnKillActive();
        m_active = nullptr;
    });
}

CDlgStpWizard::~CDlgStpWizard()
{
    // The pages are child widgets, deleted later by the QWidget base, so the active one still
    // exists here.
    if (m_active)
        m_active->OnKillActive();
}

CPropPageWizStpBase* CDlgStpWizard::GetPageById(int id) const
{
    return dynamic_cast<CPropPageWizStpBase*>(page(id));
}

int CDlgStpWizard::nextId() const
{
    // The cast of a null page gives null, so QWizard's own answer is used while no page is
    // current.
    const auto* current = dynamic_cast<const CPropPageWizStpBase*>(currentPage());
    return current ? current->nextId() : QWizard::nextId();
}

bool CDlgStpWizard::ConfirmNewLocalSystem()
{
    if (!m_project || !m_project->IsLocalSystemSet())
        return true;
    // Only an explicit Yes goes on; No is the preselected button.
    return KaVemoMessageBox(kStrLocalSystemExists, kaplat::MessageBox::YesNo | kaplat::MessageBox::IconWarning
                                                          | kaplat::MessageBox::DefaultButton2) ==
           kaplat::MessageBox::IdYes;
}

int CDlgStpWizard::DoModal()
{
    // The start page's question comes before the window, which a No then never shows.
    if (!ConfirmNewLocalSystem())
        return QDialog::Rejected;
    // Must be cleared before exec, which shows the start page and so triggers OnCurrentIdChanged.
    m_running = false;
    return exec();
}

void CDlgStpWizard::OnCurrentIdChanged(int id)
{
    // The old page goes first, so that it gives up its receiver or link before the new page takes
    // one.
    if (m_active)
        m_active->OnKillActive();
    m_active = GetPageById(id);
    const bool first = !m_running;
    m_running = true;
    // QWizard reports id -1 when it is reset, and no page belongs to that.
    if (!m_active)
        return;
    // Coming back to the start page later finds m_running set, so Activate runs and the question
    // is asked again.
    if (first && id == KaStpWizardState::PageLocalSys)
        return; // asked by DoModal
    m_active->Activate();
}

void CDlgStpWizard::SetLaserState(bool on)
{
    const CKaVemoApp* app = GetKaVemoApp();
    if (CPropSheetMain* sheet = app ? app->GetMainSheet() : nullptr)
        sheet->SetLaserState(on);
    else if (m_instrument)
        m_instrument->SetLaser(on);
}
