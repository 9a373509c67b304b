#pragma once
// What the application object needs of its surroundings beyond the platform's services: the program's file,
// the place of the one main program of a user, the main window, the coordinate-update dialog and the question
// for a project's name. The program uses
// CKaVemoQtServices; tests put fakes in its place.

#include <memory>
#include <optional>
#include <string>

class CKaVemoApp;
class CKaVemoIpc;
class CPropSheetMain;
class KaCooListUpdateHelper;

class CKaVemoAppServices {
public:
    virtual ~CKaVemoAppServices() = default;

    // The program's file as a full path; its folder holds the language modules.
    virtual std::wstring ProgramFile() = 0;
    // Claims the place of the one main program of this user; false when another one runs (it has been asked
    // to come to the front). A claim holds until ReleaseInstance; claiming again meanwhile is true.
    virtual bool ClaimInstance() = 0;
    virtual void ReleaseInstance() = 0;
    // The endpoint for the CAD plug-in, handled in the event loop from now on; a plug-in it drops for not
    // answering is told in the message window.
    virtual std::unique_ptr<CKaVemoIpc> CreateIpc() = 0;
    // The endpoint is about to go: its messages are no longer handled.
    virtual void ReleaseIpc(CKaVemoIpc& ipc) = 0;
    // Makes the main sheet with the caption and runs it modally; ETSLayoutPropertySheet::IdOk or IdCancel.
    virtual int RunMainSheet(CKaVemoApp& app, const std::wstring& caption) = 0;
    // The main sheet from RunMainSheet until DestroyMainSheet, else null.
    virtual CPropSheetMain* GetMainSheet() = 0;
    virtual void DestroyMainSheet() = 0;
    // A merge met conflicts: puts the main window on top, sounds the exclamation and lets the user resolve
    // them (the helper's step 2 runs when the user confirms).
    virtual void ResolveConflicts(KaCooListUpdateHelper& helper) = 0;
    // A file name for a project that has none yet; nothing when the user cancels.
    virtual std::optional<std::wstring> AskProjectFileName() = 0;
};
