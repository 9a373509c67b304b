/*
 * Runs a whole session inside InitInstance, from registry and language setup through the modal
 * main sheet to the teardown, and carries out the project operations used in between. Opening and
 * closing a project first pass AskToSaveChanges, and saving goes through SaveProject, which asks
 * before it replaces files that are held or changed elsewhere. The shared state is the lastProject
 * field of the settings: it names the file that a save without a path writes. Requests from the
 * IPC endpoint come in through the links set in StartIpc and are answered from the project, the
 * sheet and the instrument.
 */
#include "app/ui/sheet/CKaVemoApp.h"

#include "app/instrument/CVemoDriver.h"
#include "app/instrument/KaTheodolit.h"
#include "app/project/CVemoProject.h"
#include "app/project/KaVemoAppSettings.h"
#include "app/ui/sheet/CKaVemoAppServices.h"
#include "app/ui/sheet/CPropSheetMain.h"
#include "app/ui/sheet/KaHeightBounds.h"
#include "app/ui/instrument/KaPortAccess.h"
#include "app/ui/text/KaVemoProblemText.h"
#include "app/ui/text/KaVemoStrings.h"
#include "core/geometry/KaPlane.h"
#include "core/points/KaCooListUpdateHelper.h"
#include "core/util/KaPath.h"
#include "core/util/KaStringPrintf.h"
#include "core/util/KaTextCodec.h"
#include "core/util/KaVemoHelp.h"
#include "langres/KaLanguageModule.h"
#include "langres/KaModuleFile.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "uikit/KaFileDialog.h"
#include "uikit/KaQtTranslations.h"
#include "uikit/KaUiTexts.h"
#include "uikit/ETSLayoutPropertySheet.h"
#include "uikit/KaAppProfile.h"
#include "vemotools/CVemoStandpunkt.h"
#include "vemotools/ipc/CKaVemoIpc.h"
#include "vemotools/ipc/KaVemoResult.h"

#include <ctime>
#include <cwchar>
#include <iterator>

namespace {

CKaVemoApp* g_application = nullptr;

constexpr const char* kKasoplanumKey = "Software\\Dravenko\\KASOPLANUM 10 V9";
// The program's own part of the registry, below the settings record's key.
constexpr const char* kProfileRoot = "Software\\Dravenko\\KaVemoV9\\KaVemo";

int Show(std::uint32_t id, unsigned type)
{
    return kaplat::MessageBox::Show(wstring2string(KaVemoString(id)), "", type);
}

} // namespace

CKaVemoApp* GetKaVemoApp()
{
    return g_application;
}

CKaVemoIpc* GetKaVemoIpc()
{
    return g_application ? g_application->GetIpc() : nullptr;
}

// Only registers the object. The project, settings, instrument and endpoint stay null until
// InitInstance builds them, and so do the getters' results.
CKaVemoApp::CKaVemoApp(CKaVemoAppServices& services) : m_services(services), m_previous(g_application)
{
    g_application = this;
}

CKaVemoApp::~CKaVemoApp()
{
    // After a complete InitInstance these pointers are already null and nothing happens here. The
    // block serves a run that ended before its own teardown, and keeps the same order: users go
    // before what they point to.
    if (m_ipc) {
        m_services.ReleaseIpc(*m_ipc);
        m_ipc.reset();
    }
    m_instrument.reset();
    m_driver.reset();
    m_project.reset();
    m_settings.reset();
    // With A created before B, destroying B makes A current again. If another object has taken
    // over meanwhile, it is left in place.
    if (g_application == this)
        g_application = m_previous;
}

bool CKaVemoApp::InitInstance()
{
    // These steps come before the claim, so a second start also writes the path, and its "already
    // running" message can appear in the chosen language.
    WriteKaVemoPath();
    KaAppProfile::SetRoot(kProfileRoot);
    StartLanguageModule();
    if (!m_services.ClaimInstance()) {
        Show(kStrAlreadyRunning, kaplat::MessageBox::Ok | kaplat::MessageBox::IconInformation);
        return false;
    }
    KasoHelpLang::SetDefaultLanguage(IsLanguageModuleMissing() ? KasoHelpLang::German : KasoHelpLang::English);
    const KaVemoHelp help(1);
    KaVemoHelp::OpenHelpWebsite(KasoHelpLang::NotSet);

    m_settings = std::make_unique<KaVemoAppSettings>();
    m_settings->Load();
    // Until the user has chosen a port (a first start) there is none to open and nothing to say about it.
    if (!HasStoredPort())
        m_settings->portName.clear();
    // File dialogs start in the current project's folder, else in the user's home.
    const KaFileDialog::FolderSource previousFolder = KaFileDialog::SetStartFolder([this] {
        // Evaluated when a dialog asks for its folder, not now, so it follows later project
        // changes. "/home/u/site/a.vpx" gives "/home/u/site"; a name without a separator gives an
        // empty folder.
        const std::wstring project = m_settings ? m_settings->lastProject : std::wstring();
        const std::size_t slash = project.find_last_of(L"/\\");
        return slash == std::wstring::npos ? std::wstring() : project.substr(0, slash);
    });
    // The order matters: the project keeps to the settings record and the instrument to the driver
    // through plain pointers, so the record and the driver must exist first and be destroyed last.
    m_project = std::make_unique<CVemoProject>(m_settings.get());
    m_driver = std::make_unique<CVemoDriver>();
    m_instrument = std::make_unique<KaTheodolit>(m_driver.get());
    // A driver that cannot be loaded leaves the binding empty; the settings page can load another.
    m_driver->Load(m_settings->driverPath);
    StartIpc();

    if (m_settings->autoLoadProject && !m_settings->lastProject.empty()) {
        // A copy, because OpenProject assigns to lastProject while it still uses the path it was
        // given.
        const std::wstring last = m_settings->lastProject;
        // A project that cannot be loaded is no longer the current one, so that no save writes over it.
        if (OpenProject(last.c_str()) != 0)
            m_settings->lastProject.clear();
    } else {
        // Without automatic loading the session starts with no current file, so the first save
        // asks for a name instead of writing an empty project over the last one.
        m_settings->lastProject.clear();
    }

    ConnectInstrument();

    // Blocks until the sheet is closed. Only IdOk writes the settings record here; after any other
    // result the changes made to it during the run are not stored at this point.
    const int result = m_services.RunMainSheet(*this, KaVemoString(kStrCaption));
    if (result == ETSLayoutPropertySheet::IdOk) {
        // The port's settings and name are read back from the instrument, which has to happen
        // before it is destroyed below.
        m_settings->serialConfig.SetDCB(m_instrument->GetDCB());
        // The configured port stays when no port was open during the run.
        if (!m_instrument->GetComPort().empty())
            m_settings->portName = m_instrument->GetComPort();
        m_settings->Save();
    }

    // The endpoint goes first, so that no request arrives while the sheet and the instrument
    // disappear. The sheet was given pointers to the project and the instrument and therefore goes
    // before both.
    m_services.ReleaseIpc(*m_ipc);
    m_ipc.reset();
    m_services.DestroyMainSheet();
    m_hold.Release();
    // The folder function set above captures this object, so it must not stay installed after the
    // run.
    KaFileDialog::SetStartFolder(previousFolder);
    m_instrument.reset();
    m_driver.reset();
    m_project.reset();
    m_settings.reset();
    m_services.ReleaseInstance();
    return false;
}

void CKaVemoApp::WriteKaVemoPath()
{
    // The program's folder, for the programs that start this one; a failure is of no consequence here.
    const std::wstring folder = KaModuleFile::Folder(m_services.ProgramFile());
    kaplat::Registry::SetText(kKasoplanumKey, "KaVemoPath", wstring2string(folder));
}

void CKaVemoApp::StartLanguageModule()
{
    // The order counts: the module has to be started before the language code, itself one of the
    // program's texts, can select Qt's translations.
    SetLanguageModuleName(m_services.ProgramFile());
    InitLanguageModule(nullptr, true);
    KaQtTranslations::Install(QString::fromStdWString(KaVemoString(kStrLanguageCode)));
    // The shared libraries' texts come from the language module too.
    KaUiTexts::SetLookup([](std::uint32_t id) { return KaVemoString(id); });
}

void CKaVemoApp::StartIpc()
{
    m_ipc = m_services.CreateIpc();
    // The links call back into this object, so the endpoint must not outlive it; both InitInstance
    // and the destructor drop it in time.
    m_ipc->SetReqCoordListLink(Link(this, &CKaVemoApp::OnReqCoordList));
    m_ipc->SetReqCurrentPlaneLink(Link(this, &CKaVemoApp::OnReqCurrentPlane));
    m_ipc->SetReqStationPointLink(Link(this, &CKaVemoApp::OnReqStationPoint));
    m_ipc->SetReqMeasureAllLink(Link(this, &CKaVemoApp::OnReqMeasureAll));
    m_ipc->SetRecReflHeightLink(Link(this, &CKaVemoApp::OnRecReflHeight));
}

bool CKaVemoApp::HasStoredPort()
{
    // The settings key may end in backslashes, which are cut for the lookup: "A\B\" becomes "A\B".
    // The registry is asked directly because a loaded record does not show whether its port name
    // was ever stored.
    std::string key = wstring2string(KaVemoAppSettings::RegistryKey);
    while (!key.empty() && key.back() == '\\')
        key.pop_back();
    return kaplat::Registry::GetValue(key, "ComPort").has_value();
}

void CKaVemoApp::ConnectInstrument()
{
    // The instrument gets the configuration before the port is opened, and again through
    // ApplySerialConfig once Connect has returned 0. A failed Connect is only reported; the
    // program goes on without a port.
    m_instrument->SetSerialConfig(m_settings->serialConfig.GetDCB());
    if (m_settings->portName.empty())
        return;
    if (m_instrument->Connect(m_settings->portName) != 0) {
        kaplat::MessageBox::Show(
            wstring2string(KaPortAccess::NotOpenedMessage(m_instrument->GetOpenError(), m_settings->portName)), "",
            kaplat::MessageBox::Ok | kaplat::MessageBox::IconError);
        return;
    }
    m_instrument->ApplySerialConfig(m_settings->serialConfig.GetDCB());
}

CPropSheetMain* CKaVemoApp::GetMainSheet() const
{
    return m_services.GetMainSheet();
}

int CKaVemoApp::AskToSaveChanges()
{
    if (!m_project->IsModified())
        return 0;
    const int answer = Show(kStrSaveChanged, kaplat::MessageBox::YesNoCancel);
    if (answer == kaplat::MessageBox::IdCancel)
        return -1;
    // Yes may lead to the file name question when the project has no file, and a cancel there also
    // stops the caller. No falls through to 0, and the caller may then discard the changes.
    if (answer == kaplat::MessageBox::IdYes && SaveProject(nullptr) == -1)
        return -1;
    return 0;
}

int CKaVemoApp::QueryCloseProject()
{
    // The question has to come first, because Reset throws away the changes it asks about.
    if (AskToSaveChanges() != 0)
        return -1;
    m_project->Reset();
    m_instrument->ResetOrientation();
    m_hold.Release();
    return 0;
}

void CKaVemoApp::HoldProject(const std::wstring& path)
{
    // A refused hold does not undo the opening: the project stays usable, and MayWriteOver asks
    // again when it is saved.
    if (m_hold.Hold(path))
        return;
    std::wstring holder;
    // Called only for the holder's name. It can stay empty, and the text for an unknown holder is
    // shown then.
    m_hold.IsHeldElsewhere(path, holder);
    const std::wstring text = StringPrintf(KaVemoString(kStrProjectHeld).c_str(), path.c_str(),
                                           (holder.empty() ? KaVemoString(kStrHeldByUnknown) : holder).c_str());
    kaplat::MessageBox::Show(wstring2string(text), "", kaplat::MessageBox::Ok | kaplat::MessageBox::IconInformation);
}

bool CKaVemoApp::MayWriteOver(const std::wstring& target)
{
    std::wstring holder;
    // A free file, or one held by this program, passes without a question. Otherwise the second
    // button, No, is the default, so pressing Enter by habit does not overwrite the file.
    if (!m_hold.IsHeldElsewhere(target, holder))
        return true;
    const std::wstring text = StringPrintf(KaVemoString(kStrProjectHeldSave).c_str(), target.c_str(),
                                           (holder.empty() ? KaVemoString(kStrHeldByUnknown) : holder).c_str());
    return kaplat::MessageBox::Show(wstring2string(text), "",
                                    kaplat::MessageBox::YesNo | kaplat::MessageBox::IconWarning
                                        | kaplat::MessageBox::DefaultButton2) == kaplat::MessageBox::IdYes;
}

bool CKaVemoApp::MayReplace(const std::vector<CVemoProject::SaveConflict>& conflicts)
{
    using Conflict = CVemoProject::SaveConflict;
    // One question for each kind, not for each file: two foreign files and one changed file give
    // two messages, the first listing two lines. A No to the first ends the check before the
    // second is asked. An empty list asks nothing and returns true.
    for (const Conflict::Kind kind : {Conflict::OtherFile, Conflict::ChangedOnDisk}) {
        std::wstring lines;
        for (const Conflict& conflict : conflicts) {
            if (conflict.kind != kind)
                continue;
            if (!lines.empty())
                lines += L'\n';
            if (kind == Conflict::OtherFile) {
                lines += L'"' + conflict.file + L'"';
                continue;
            }
            // The question mark stays when the time cannot be converted. A formatted time such as
            // "05.03.2024 14:07:09" takes 19 characters, well within the buffer.
            wchar_t when[64] = L"?";
            std::tm local {};
            if (localtime_r(&conflict.changedAt, &local))
                std::wcsftime(when, std::size(when), L"%d.%m.%Y %H:%M:%S", &local);
            const std::wstring who = conflict.changedBy.empty() ? KaVemoString(kStrHeldByUnknown) : conflict.changedBy;
            lines += StringPrintf(KaVemoString(kStrFileChangedBy).c_str(), conflict.file.c_str(), who.c_str(), when);
        }
        if (lines.empty())
            continue;
        const std::uint32_t question = kind == Conflict::OtherFile ? kStrSaveOtherFiles : kStrSaveChangedFiles;
        const std::wstring text = StringPrintf(KaVemoString(question).c_str(), lines.c_str());
        if (kaplat::MessageBox::Show(wstring2string(text), "",
                                     kaplat::MessageBox::YesNo | kaplat::MessageBox::IconWarning
                                         | kaplat::MessageBox::DefaultButton2) != kaplat::MessageBox::IdYes)
            return false;
    }
    return true;
}

int CKaVemoApp::OpenProject(const wchar_t* path)
{
    // Asked before loading, since a successful Load replaces the changed project.
    if (AskToSaveChanges() != 0)
        return -1;
    // The project is replaced only by one that could be read: a file that cannot be loaded leaves the
    // project as it was, and still the file that saving writes.
    const int result = m_project->Load(path, true);
    if (result != CVemoProject::LoadOk) {
        kaplat::MessageBox::Show(wstring2string(KaVemoString(kStrProjectNotLoaded) + ProblemLines()), "",
                                 kaplat::MessageBox::Ok);
        return result;
    }
    m_instrument->ResetOrientation();
    if (path) {
        m_settings->lastProject = path;
        HoldProject(path);
    }
    // A load can succeed and still leave problems. They are shown as a warning, and the result
    // remains LoadOk.
    if (!m_project->GetProblems().empty())
        ShowProblems(kStrProjectLoadProblems);
    return result;
}

int CKaVemoApp::SaveProject(const wchar_t* path)
{
    // A null path means the current file. If there is none either, the user is asked, and a
    // cancelled or empty answer ends the save with -1.
    std::wstring target = path ? std::wstring(path) : m_settings->lastProject;
    if (target.empty()) {
        const auto chosen = m_services.AskProjectFileName();
        if (!chosen || chosen->empty())
            return -1;
        target = *chosen;
    }
    // The order is held file first, then files that would be replaced; a No to the first skips the
    // disk check. CheckSave gets the same flag as Save below, so that both deal with the same kind
    // of save.
    if (!MayWriteOver(target) || !MayReplace(m_project->CheckSave(target.c_str(), true)))
        return -1;
    if (m_project->Save(target.c_str(), true) != CVemoProject::SaveOk) {
        ShowProblems(kStrProjectNotSaved);
        return -1;
    }
    // Changed only after the write succeeded, so a failed save under a new name leaves the former
    // file current.
    m_settings->lastProject = target;
    // The result is not used: if another program holds the file, the user has already agreed to
    // that in MayWriteOver.
    m_hold.Hold(target);
    // Saved all the same: a copy kept of a file read incompletely, a file whose lasting is not confirmed.
    if (!m_project->GetProblems().empty())
        ShowProblems(kStrProjectSavedNotes);
    return 0;
}

int CKaVemoApp::AutoSaveProject()
{
    std::wstring holder;
    // These are the conditions under which SaveProject would ask something, tested beforehand so
    // that a timer does not raise questions. The cheap tests come first and the check of the files
    // last. A save that then fails is still reported by SaveProject.
    if (m_settings->lastProject.empty() || !m_project->IsModified() ||
        m_hold.IsHeldElsewhere(m_settings->lastProject, holder) ||
        !m_project->CheckSave(m_settings->lastProject.c_str(), true).empty())
        return 1;
    return SaveProject(nullptr);
}

std::wstring CKaVemoApp::ProblemLines() const
{
    return KaVemoProblemLines(m_project->GetProblems());
}

void CKaVemoApp::ShowProblems(std::uint32_t header) const
{
    const std::wstring text = StringPrintf(KaVemoString(header).c_str(), ProblemLines().c_str());
    kaplat::MessageBox::Show(wstring2string(text), "", kaplat::MessageBox::Ok | kaplat::MessageBox::IconWarning);
}

std::wstring CKaVemoApp::GetLastProject() const
{
    return m_settings->lastProject;
}

std::wstring CKaVemoApp::GetLogFilePath() const
{
    std::wstring path = m_settings->lastProject;
    KaChangeFileExtension(path, L".log");
    return path;
}

int CKaVemoApp::UpdateProjectPoints(KaPointList& received)
{
    KaCooListUpdateHelper helper;
    // The helper changes the project's own list and reads the new points from a copy, filled from
    // received.
    helper.SetListToUpdate(m_project->GetPointList());
    received.CopyTo(helper.GetUpdateList());
    // A result other than 0 means that some points could not be merged without a decision. They
    // are sorted before the user sees them. The method returns 0 whatever the user decides.
    if (helper.UpdateCooStep1(0.0, 0) != 0) {
        helper.GetUpdateFailedList()->Sort();
        m_services.ResolveConflicts(helper);
    }
    return 0;
}

unsigned CKaVemoApp::AddReceivedPoint(const KaPoint& point)
{
    auto copy = std::make_unique<KaPoint>(point);
    if (copy->GetId() == 0)
        copy->SetId(m_project->GetPointList()->GetFreeId(0));
    // Read before release below, which leaves copy null and hands the point to the list.
    const unsigned id = copy->GetId();
    KaPointList received;
    received.Add(copy.release());
    UpdateProjectPoints(received);
    return id;
}

void CKaVemoApp::OnHelp()
{
    KaVemoHelp::OpenHelpWebsite(KasoHelpLang::NotSet);
}

std::int32_t CKaVemoApp::OnReqCoordList(void*)
{
    return m_ipc->SendMessageW(*m_project->GetPointList()) ? KaVemoDone : KaVemoFailed;
}

std::int32_t CKaVemoApp::OnReqCurrentPlane(void*)
{
    // Without a sheet or a projection plane nothing is sent, and the caller learns of it only
    // through KaVemoFailed.
    if (CPropSheetMain* sheet = GetMainSheet()) {
        if (const KaPlane* plane = sheet->GetMessungPage()->GetProjectionPlane())
            return m_ipc->SendMessageW(*plane) ? KaVemoDone : KaVemoFailed;
    }
    return KaVemoFailed;
}

std::int32_t CKaVemoApp::OnReqStationPoint(void*)
{
    // An instrument that is missing or not oriented is still answered, with a default station.
    // KaVemoDone therefore says that a station was sent, not that it is a usable one.
    const bool sent = m_instrument && m_instrument->IsOriented() ? m_ipc->SendMessageW(m_instrument->GetStation())
                                                                 : m_ipc->SendMessageW(CVemoStandpunkt());
    return sent ? KaVemoDone : KaVemoFailed;
}

std::int32_t CKaVemoApp::OnReqMeasureAll(void*)
{
    // The null test comes first, so a missing instrument gives KaVemoFailed; otherwise 0 from
    // TriggerMeasurement counts as success.
    return m_instrument && m_instrument->TriggerMeasurement(KaTheodolit::MeasureAll) == 0 ? KaVemoDone : KaVemoFailed;
}

std::int32_t CKaVemoApp::OnRecReflHeight(void*)
{
    CPropSheetMain* sheet = GetMainSheet();
    // Checked as a typed height is: a number within the reflector's bounds.
    const double height = m_ipc->GetReceivedReflHeight();
    // Both tests come before the page is touched, so a refused height leaves the one in use
    // unchanged.
    if (!sheet || !KaHeightBounds::IsReflectorHeight(height))
        return KaVemoFailed;
    sheet->GetMessungPage()->SetReflectorHeight(height);
    return KaVemoDone;
}
