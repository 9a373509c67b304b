/*
 * Supplies the application object with its Qt surroundings: the single-instance claim, the IPC
 * endpoint's event handling, the main sheet and the dialogs. Two socket notifiers tie descriptors
 * to the event loop, one for calls from a second start and one for the endpoint. Each must be gone
 * before the object whose descriptor it watches. The sheet is owned here and outlives its modal
 * run until DestroyMainSheet.
 */
#include "app/ui/sheet/CKaVemoQtServices.h"

#include "app/ui/instrument/CDlgTheodolitMessage.h"
#include "app/ui/instrument/CDlgVemoPositioning.h"
#include "app/ui/sheet/CKaVemoApp.h"
#include "app/ui/sheet/CPropSheetMain.h"
#include "app/ui/sheet/KaVemoInstance.h"
#include "app/ui/text/KaVemoStrings.h"
#include "core/util/KaStringPrintf.h"
#include "core/util/KaTextCodec.h"
#include "langres/KaModuleFile.h"
#include "platform/MessageBox.h"
#include "uikit/KaFileDialog.h"
#include "uikit/KaMainWindow.h"
#include "uikit/KaSystemSound.h"
#include "vemotools/ipc/CKaVemoIpc.h"
#include "vemotools/ipc/KaIpcSocketPath.h"
#include "vemotools/ui/CDlgCoordUpdate.h"

#include <QSocketNotifier>
#include <QTimer>

CKaVemoQtServices::CKaVemoQtServices() = default;

CKaVemoQtServices::~CKaVemoQtServices()
{
    // Both calls do nothing when the application has already made them.
    DestroyMainSheet();
    ReleaseInstance();
}

bool CKaVemoQtServices::ClaimInstance()
{
    if (m_instance)
        return true;
    const std::string folder = KaIpcSocketPath::MakeFolder();
    auto instance = std::make_unique<KaVemoInstance>(folder);
    if (instance->GetStatus() == KaVemoInstance::Status::AlreadyRunning) {
        KaVemoInstance::AskToComeForward(folder);
        return false;
    }
    // An unknown status only warns, and the start goes on as if the claim had succeeded. With an
    // empty folder name the message shows the first name that would have been used.
    if (instance->GetStatus() == KaVemoInstance::Status::Unknown) {
        const std::string shown = folder.empty() ? KaIpcSocketPath::FirstName() : folder;
        kaplat::MessageBox::Show(wstring2string(StringPrintf(KaVemoString(kStrNoPrivateFolder).c_str(),
                                                             string2wstring(shown).c_str())),
                                 "", kaplat::MessageBox::Ok | kaplat::MessageBox::IconWarning);
    }
    m_instance = std::move(instance);
    // A negative descriptor means there is nothing to listen on, so this instance cannot be called
    // forward.
    if (m_instance->Descriptor() >= 0) {
        m_instanceNotifier = std::make_unique<QSocketNotifier>(m_instance->Descriptor(), QSocketNotifier::Read);
        QObject::connect(m_instanceNotifier.get(), &QSocketNotifier::activated, [this] {
            if (m_instance && m_instance->TakeRequests())
                BringForward();
        });
    }
    return true;
}

void CKaVemoQtServices::ReleaseInstance()
{
    // The notifier goes first, because it watches a descriptor belonging to the instance.
    m_instanceNotifier.reset();
    m_instance.reset();
}

void CKaVemoQtServices::BringForward()
{
    QWidget* main = KaMainWindow::Get();
    if (!main)
        return;
    // Clears only the minimized bit, so a maximized window comes back maximized: state 3
    // (minimized 1, maximized 2) becomes 2.
    main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
    main->show();
    main->raise();
    main->activateWindow();
}

std::wstring CKaVemoQtServices::ProgramFile()
{
    return KaModuleFile::Program();
}

std::unique_ptr<CKaVemoIpc> CKaVemoQtServices::CreateIpc()
{
    auto ipc = std::make_unique<CKaVemoIpc>(nullptr);
    ipc->SetDropHook([] { CDlgTheodolitMessage::ShowMessage(KaVemoString(kStrCadNoAnswer)); });
    m_ipcNotifier = std::make_unique<QSocketNotifier>(ipc->GetDescriptor(), QSocketNotifier::Read);
    // The notifier holds a plain pointer while the caller gets the ownership. The caller must
    // therefore call ReleaseIpc before destroying the endpoint.
    QObject::connect(m_ipcNotifier.get(), &QSocketNotifier::activated, [ipc = ipc.get()] { ipc->DispatchReady(); });
    return ipc;
}

void CKaVemoQtServices::ReleaseIpc(CKaVemoIpc&)
{
    m_ipcNotifier.reset();
}

int CKaVemoQtServices::RunMainSheet(CKaVemoApp& app, const std::wstring& caption)
{
    m_sheet = std::make_unique<CPropSheetMain>(caption.c_str(), app.GetProject(), app.GetTheodolit());
    KaMainWindow::Set(m_sheet.get());
    kaplat::Windows::SetMainWindow(m_sheet->GetSafeHwnd());
    if (m_hook) {
        // A delay of 0 queues the hook until an event loop runs, which is the one inside DoModal.
        // With the sheet as context, Qt drops the call if the sheet is destroyed first.
        QTimer::singleShot(0, m_sheet.get(), [this] {
            if (m_sheet)
                m_hook(*m_sheet);
        });
    }
    return m_sheet->DoModal();
}

void CKaVemoQtServices::DestroyMainSheet()
{
    if (!m_sheet)
        return;
    // The dialogs are closed while the sheet still exists.
    CDlgVemoPositioning::CloseDialog();
    CDlgTheodolitMessage::CloseInstance();
    // Both registrations are cleared only if they still name this sheet, so a window registered
    // later keeps its place.
    if (KaMainWindow::Get() == m_sheet.get())
        KaMainWindow::Set(nullptr);
    if (kaplat::Windows::MainWindow() == m_sheet->GetSafeHwnd())
        kaplat::Windows::SetMainWindow(nullptr);
    m_sheet.reset();
}

void CKaVemoQtServices::ResolveConflicts(KaCooListUpdateHelper& helper)
{
    QWidget* main = KaMainWindow::Get();
    KaMainWindow::SetStaysOnTop(main, true);
    KaSystemSound::Play("SystemExclamation");
    DoDlgCoordUpdateKaVemo(main, &helper);
}

std::optional<std::wstring> CKaVemoQtServices::AskProjectFileName()
{
    KaFileDialog::Request request;
    request.save = true;
    request.title = KaVemoString(kStrSaveProjectAs);
    request.filter = KaVemoString(kStrProjectFilter);
    request.defaultExtension = L"vpx";
    // The project's save asks itself for each file of the set that it would replace.
    request.confirmReplace = false;
    // The name is returned unchecked; SaveProject puts it through its own questions before
    // anything is written.
    return KaFileDialog::Run(KaMainWindow::Get(), request);
}
