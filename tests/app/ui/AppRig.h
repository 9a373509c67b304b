/*
 * Runs the application object without a screen: dialogs, message boxes and help calls end in
 * handlers that write to one shared log and answer from prepared values. AppRig installs these
 * handlers when built and puts the previous ones back when destroyed, and its FakeServices write
 * to the same log, so a test can compare the order of events across all of them. A test sets
 * answers, chosenFile and the hooks of the services first, then runs the application, whose main
 * sheet is replaced by a callback.
 */
#pragma once
// Surroundings for the application object in a test: its own registry, IPC folder (also the folder of
// "SendtoLeica.txt"), project folder and a serial port on a pseudo-terminal; one log of what the program
// shows, asks and opens, in order; and fake services whose sheet runs a script.

#include "app/project/CVemoProject.h"
#include "app/project/KaVemoAppSettings.h"
#include "app/ui/sheet/CKaVemoApp.h"
#include "app/ui/sheet/CKaVemoAppServices.h"
#include "app/ui/sheet/CKaVemoQtServices.h"
#include "core/points/KaCooListUpdateHelper.h"
#include "core/util/KaTextCodec.h"
#include "platform/MessageBox.h"
#include "platform/UrlOpener.h"
#include "tests/support/PtyPair.h"
#include "tests/support/ScopedLanguageState.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TempRegistry.h"
#include "tests/vemotools/IpcTestRuntime.h"
#include "uikit/ETSLayoutPropertySheet.h"
#include "uikit/KaFileDialog.h"
#include "vemotools/ipc/CKaVemoIpc.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace apptest {

using Log = std::vector<std::string>;

// The log is held by reference and must outlive this object.
class FakeServices : public CKaVemoAppServices {
public:
    explicit FakeServices(Log& log) : m_log(log) {}

    // The empty wide literal in front makes the whole concatenation wide, although the macro is a
    // narrow string.
    std::wstring ProgramFile() override { return L"" KAVEMO_BIN_DIR "/KaVemo"; }
    bool ClaimInstance() override { return true; }
    void ReleaseInstance() override {}
    std::unique_ptr<CKaVemoIpc> CreateIpc() override
    {
        m_log.push_back("ipc");
        return std::make_unique<CKaVemoIpc>(nullptr);
    }
    void ReleaseIpc(CKaVemoIpc&) override { m_log.push_back("ipc released"); }
    int RunMainSheet(CKaVemoApp& app, const std::wstring& caption) override
    {
        m_log.push_back("sheet " + wstring2string(caption));
        running = true;
        // Without a script the sheet ends at once as if cancelled. The callback runs
        // synchronously, so the application is fully started while it works and shuts down after
        // it returns.
        const int result = run ? run(app) : ETSLayoutPropertySheet::IdCancel;
        running = false;
        return result;
    }
    CPropSheetMain* GetMainSheet() override { return nullptr; }
    void DestroyMainSheet() override { m_log.push_back("sheet destroyed"); }
    void ResolveConflicts(KaCooListUpdateHelper& helper) override
    {
        // Counted before the hook runs, because resolving may change the list.
        m_log.push_back("conflicts " + std::to_string(helper.GetUpdateFailedList()->Count()));
        if (resolve)
            resolve(helper);
    }
    std::optional<std::wstring> AskProjectFileName() override
    {
        m_log.push_back("ask name");
        // An empty optional stands for a user who gives no name.
        return projectName;
    }

    // What the sheet does while it runs; its result ends it.
    std::function<int(CKaVemoApp&)> run;
    // Without this hook conflicts are logged and left unresolved.
    std::function<void(KaCooListUpdateHelper&)> resolve;
    std::optional<std::wstring> projectName;
    bool running = false;

private:
    Log& m_log;
};

// The program's own services with the program's file, so that its language modules lie beside it.
class ProgramServices : public CKaVemoQtServices {
public:
    std::wstring ProgramFile() override { return L"" KAVEMO_BIN_DIR "/KaVemo"; }
};

// Cannot be copied, as the installed handlers hold a pointer to this object.
class AppRig {
public:
    AppRig()
    {
        m_previousBox = kaplat::MessageBox::SetHandler([this](const std::string& text, const std::string&, unsigned type) {
            log.push_back("box " + text);
            // Answers are used up in order, one for each box. One left over goes to the next box,
            // so a test has to queue exactly what it expects.
            if (!answers.empty()) {
                const int answer = answers.front();
                answers.pop_front();
                return answer;
            }
            // Without a queued answer a box with only OK gets OK and any other gets Yes. Only the
            // low four bits are compared, so further flags in type do not matter. A test that
            // wants No or Cancel must queue it.
            return (type & 0x0F) == kaplat::MessageBox::Ok ? int(kaplat::MessageBox::IdOk) : int(kaplat::MessageBox::IdYes);
        });
        m_previousOpener = kaplat::UrlOpener::SetOpener([this](const std::string& url) {
            log.push_back("help " + url);
            return true;
        });
        m_previousChooser = KaFileDialog::SetChooser([this](QWidget*, const KaFileDialog::Request& request) {
            log.push_back("file dialog " + wstring2string(request.title));
            return chosenFile;
        });
    }
    ~AppRig()
    {
        // Done in the destructor's body, while the members that the handlers use still exist.
        KaFileDialog::SetChooser(m_previousChooser);
        kaplat::UrlOpener::SetOpener(m_previousOpener);
        kaplat::MessageBox::SetHandler(m_previousBox);
    }
    AppRig(const AppRig&) = delete;
    AppRig& operator=(const AppRig&) = delete;

    // Settings as an earlier run left them.
    void StoreSettings(const std::function<void(KaVemoAppSettings&)>& change)
    {
        KaVemoAppSettings settings;
        // Loading first keeps the settings that change does not touch.
        settings.Load();
        change(settings);
        settings.Save();
    }
    KaVemoAppSettings StoredSettings() const
    {
        // Read into a fresh object, so the result shows what was saved and not what a running
        // application holds in memory.
        KaVemoAppSettings settings;
        settings.Load();
        return settings;
    }
    std::wstring ProjectPath(const std::string& name) const { return projects.WidePath(name); }
    // A project file with the given points.
    std::wstring MakeProject(const std::string& name, const std::vector<KaPoint>& points)
    {
        KaVemoAppSettings settings;
        CVemoProject project(&settings);
        for (const KaPoint& point : points)
            project.GetPointList()->Add(point);
        const std::wstring path = ProjectPath(name);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(project.Save(path.c_str(), true), CVemoProject::SaveOk);
        return path;
    }
    // Lines of the log that begin with prefix.
    Log Entries(const std::string& prefix) const
    {
        Log entries;
        // Only a match at position 0 counts. Prefixes can overlap: "sheet" finds both the start of
        // the sheet and "sheet destroyed".
        for (const std::string& entry : log)
            if (entry.rfind(prefix, 0) == 0)
                entries.push_back(entry);
        return entries;
    }

    // Declared before services, which is constructed with a reference to it.
    Log log;
    std::deque<int> answers;
    // What a file dialog answers.
    std::optional<std::wstring> chosenFile;
    kasotest::TempRegistry registry;
    ipctest::IpcRuntime runtime;
    ScopedTempFolder projects;
    ScopedLanguageState language;
    testsupport::PtyPair port;
    FakeServices services{log};

private:
    kaplat::MessageBox::Handler m_previousBox;
    kaplat::UrlOpener::Opener m_previousOpener;
    KaFileDialog::Chooser m_previousChooser;
};

} // namespace apptest
