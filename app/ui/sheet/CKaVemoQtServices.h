#pragma once
// The application object's services in the program: the one main program of a user (a later start brings it
// to the front), the main sheet as a Qt window that becomes the program's main window, the IPC endpoint watched
// by the event loop (a plug-in it drops goes to the message window), the coordinate-update dialog and the file
// dialog for a project's name.

#include "app/ui/sheet/CKaVemoAppServices.h"

#include <functional>
#include <memory>

class KaVemoInstance;
class QSocketNotifier;

class CKaVemoQtServices : public CKaVemoAppServices {
public:
    // Called with the sheet once it is shown, inside its modal run (tests drive it from there).
    using SheetHook = std::function<void(CPropSheetMain& sheet)>;

    CKaVemoQtServices();
    ~CKaVemoQtServices() override;

    void SetSheetHook(SheetHook hook) { m_hook = std::move(hook); }

    std::wstring ProgramFile() override;
    bool ClaimInstance() override;
    void ReleaseInstance() override;
    std::unique_ptr<CKaVemoIpc> CreateIpc() override;
    void ReleaseIpc(CKaVemoIpc& ipc) override;
    int RunMainSheet(CKaVemoApp& app, const std::wstring& caption) override;
    CPropSheetMain* GetMainSheet() override { return m_sheet.get(); }
    void DestroyMainSheet() override;
    void ResolveConflicts(KaCooListUpdateHelper& helper) override;
    std::optional<std::wstring> AskProjectFileName() override;

private:
    // A later start asked: the main window comes to the front.
    void BringForward();

    std::unique_ptr<KaVemoInstance> m_instance;
    std::unique_ptr<QSocketNotifier> m_instanceNotifier;
    std::unique_ptr<QSocketNotifier> m_ipcNotifier;
    std::unique_ptr<CPropSheetMain> m_sheet;
    SheetHook m_hook;
};
