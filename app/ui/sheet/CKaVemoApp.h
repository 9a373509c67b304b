#pragma once
// The application object of the main program: builds the long-lived objects (settings record, project,
// driver binding, instrument, IPC endpoint), opens the instrument's port, runs the main sheet and tears it
// all down again; it owns the project operations that several pages share and answers the CAD plug-in's
// requests. There is one per program; everything here runs on the user-interface thread.

#include "app/project/CVemoProject.h"
#include "app/project/CVemoProjectHold.h"
#include "core/objects/LinkHdl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CKaVemoAppServices;
class CKaVemoIpc;
class CPropSheetMain;
class CVemoDriver;
class KaPoint;
class KaPointList;
class KaTheodolit;
class KaVemoAppSettings;

class CKaVemoApp : public LinkHdl {
public:
    // The services are not owned and must outlive the object.
    explicit CKaVemoApp(CKaVemoAppServices& services);
    ~CKaVemoApp();
    CKaVemoApp(const CKaVemoApp&) = delete;
    CKaVemoApp& operator=(const CKaVemoApp&) = delete;

    // Starts the program, runs the main sheet and ends it again; false always (no message loop follows). When
    // another main program of this user runs, says so (that one comes to the front) and ends at once.
    bool InitInstance();

    // Asks to save the current project's changes, then loads the project at path, point files included,
    // in its place: 0 loaded (path becomes the current project, held by this program; when another running
    // program holds it, that is told once), -1 the user cancelled or the changes could not be saved, else the
    // loader's result after message 71 with the loader's reasons; the project then stays as it was, and so does
    // the current project file.
    int OpenProject(const wchar_t* path);
    // Saves the project to path, or to the current project file for null; a project without a file asks for
    // a name. A file that another running program holds, a file that is not the project's and a file of the
    // project that changed on disk since it was loaded or saved are written over only when the user says so.
    // A successful save under a new name makes it the current project. 0, or -1 on failure (shown) or cancel.
    int SaveProject(const wchar_t* path);
    // The timer's save: a project without a file or without changes, or whose files another running program
    // holds or a save would write over without asking, is left alone (1); else as SaveProject.
    int AutoSaveProject();
    // True when none of the files a save would replace is another's or changed on disk, or when the user
    // says to write over them (No is the default answer).
    bool MayReplace(const std::vector<CVemoProject::SaveConflict>& conflicts);
    // When the project has changes, asks whether to save them (Yes saves, Cancel or a failed save give -1 and
    // change nothing); then empties the project and invalidates the instrument's orientation. 0 or -1.
    int QueryCloseProject();

    // The current project file, empty when none.
    std::wstring GetLastProject() const;
    // The current project file with the extension ".log".
    std::wstring GetLogFilePath() const;

    // Merges the points into the project's points: new ids are added, points at the same place replace
    // theirs, any other difference goes to the user. Returns 0.
    int UpdateProjectPoints(KaPointList& received);
    // Merges one point; an id 0 becomes the next free one. Returns the id it went in under.
    unsigned AddReceivedPoint(const KaPoint& point);

    // The CAD plug-in's requests, bound to the IPC endpoint: the project's point list; the measurement page's
    // projection plane (nothing while there is none); the instrument's station (an empty one while it is not
    // oriented); a full measurement; the reflector height for the measurement page (refused unless it is a
    // number within the reflector's bounds). Each returns a KaVemoResult: KaVemoDone when the answer went out or
    // the request was carried out.
    std::int32_t OnReqCoordList(void* argument);
    std::int32_t OnReqCurrentPlane(void* argument);
    std::int32_t OnReqStationPoint(void* argument);
    std::int32_t OnReqMeasureAll(void* argument);
    std::int32_t OnRecReflHeight(void* argument);

    CKaVemoIpc* GetIpc() const { return m_ipc.get(); }
    CVemoProject* GetProject() const { return m_project.get(); }
    KaVemoAppSettings* GetSettings() const { return m_settings.get(); }
    KaTheodolit* GetTheodolit() const { return m_instrument.get(); }
    CVemoDriver* GetDriver() const { return m_driver.get(); }
    CPropSheetMain* GetMainSheet() const;

    // F1: the online help of the current chapter.
    void OnHelp();

private:
    void WriteKaVemoPath();
    void StartLanguageModule();
    void StartIpc();
    // True once a port was stored: the settings of an earlier run hold "ComPort".
    static bool HasStoredPort();
    // Opens the configured port; with none configured, nothing is opened or said.
    void ConnectInstrument();
    // When the project has changes, asks whether to save them: 0 to go on, -1 for Cancel or a failed save.
    int AskToSaveChanges();
    // Holds the project file at path; tells once when another running program holds it.
    void HoldProject(const std::wstring& path);
    // True when target may be written: no other running program holds it, or the user says to write over it.
    bool MayWriteOver(const std::wstring& target);
    // The texts of the project's problems, each on a line of its own.
    std::wstring ProblemLines() const;
    void ShowProblems(std::uint32_t header) const;

    CKaVemoAppServices& m_services;
    std::unique_ptr<CKaVemoIpc> m_ipc;
    std::unique_ptr<CVemoProject> m_project;
    std::unique_ptr<CVemoDriver> m_driver;
    std::unique_ptr<KaTheodolit> m_instrument;
    std::unique_ptr<KaVemoAppSettings> m_settings;
    CVemoProjectHold m_hold;
    // The application object that was the one before this one (in a program: none).
    CKaVemoApp* m_previous;
};

// The one application object, null while none exists.
CKaVemoApp* GetKaVemoApp();
// Its IPC endpoint, null while none exists.
CKaVemoIpc* GetKaVemoIpc();
