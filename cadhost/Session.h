#pragma once
// One running host: the drawing, the command line, the input with its script and watched descriptors, the
// command stack, editor reactors, LISP functions, UCS and view, temporary graphics, selection sets, the
// ribbon and the forms. The host's C interface works on the current session; one session at a time may
// exist in a process (kavcad makes one, each test makes its own).
//
// Commands run from the command loop: an answer at the "Command: " prompt is "(Name)" (a LISP call),
// "_Name" (a global command name), "Name" (a local or global name, then a host command), case not counting;
// Enter (also a line of blanks) and Escape at the command prompt do nothing; anything else prints "Unknown
// command". Around each
// command the editor reactors are told (see AcEditorReactor); afterwards every object still open is
// reported ("*Warning* ... left open ...", also in Diagnostics()) and closed by the host. The same check
// follows each run of watched-descriptor callbacks outside a command.

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcApDocument.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcEditor.h"
#include "cadhost/AcRibbonPaletteSet.h"
#include "cadhost/CadhostExport.h"
#include "cadhost/CommandLine.h"
#include "cadhost/FdWatchList.h"
#include "cadhost/Form.h"
#include "cadhost/InputQueue.h"
#include "cadhost/KeywordList.h"
#include "cadhost/LineSource.h"
#include "cadhost/LispTable.h"
#include "cadhost/ModuleHost.h"
#include "cadhost/SelectionSets.h"
#include "cadhost/TempGraphics.h"
#include "cadhost/ViewState.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace cadhost {

// Thrown into a command that keeps asking for input after the input ended.
class InputEndedError : public std::runtime_error {
public:
    InputEndedError() : std::runtime_error("input ended") {}
};

class CADHOST_API Session {
public:
    struct Options {
        // The host's own ribbon tabs; the plug-in looks for "BRICSCAD.rtHome".
        std::vector<std::wstring> hostTabs{L"BRICSCAD.rtHome"};
        bool ribbonReady = true;
    };

    Session();
    explicit Session(Options options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The session of this process, or null.
    static Session* Current();

    // The drawing; null while it is made unavailable.
    AcDbDatabase* Database() const;
    // Replaces the drawing (the old one is dropped).
    void SetDatabase(std::unique_ptr<AcDbDatabase> database);
    // Without a working database the database functions find none (to test the callers' paths).
    void SetDatabaseAvailable(bool available);

    // Input: answers come from the queue, then from the line source.
    void SetScript(std::vector<std::wstring> lines);
    void SetLineSource(std::unique_ptr<LineSource> source);
    // How long to wait for watched descriptors once the line source has ended, in ms (-1: for ever).
    void SetInputTimeout(int milliseconds) { m_inputTimeoutMs = milliseconds; }
    // Why the line source ended before its end (LineSource::Failure), once it has ended; else empty.
    const std::wstring& InputFailure() const { return m_inputFailure; }
    InputQueue& Queue() { return m_queue; }
    FdWatchList& Watches() { return m_watches; }

    // Runs commands until the input ends (or QUIT, or Stop). Returns when no command is running.
    void RunCommandLoop();
    // Ctrl-C: Escape before everything waiting, so that the running command is cancelled, or on a terminal the
    // answer at the command prompt. Between the commands of a script, or once the input has ended, it ends the
    // session (Stop) and returns true.
    bool Interrupt();
    // Ends the session: the running command gets Escape to every further request, and the command loop returns
    // when it is over.
    void Stop();
    // SetScript(lines), then RunCommandLoop.
    void Execute(std::vector<std::wstring> lines);
    // Runs one command by name as if typed at the command prompt; false when the name is unknown.
    bool RunCommand(const std::wstring& name);
    bool InCommand() const { return m_inCommand; }
    // Whether a command runs or is starting (its reactors are told): typed input goes to it (CMDACTIVE).
    bool CommandActive() const { return m_inCommand || m_commandStarting; }

    CommandLine& Output() { return m_output; }
    const std::wstring& Transcript() const { return m_output.Transcript(); }
    void Print(const std::wstring& text) { m_output.Print(text); }
    const std::vector<std::wstring>& Diagnostics() const { return m_diagnostics; }
    const std::vector<std::wstring>& Alerts() const { return m_alerts; }
    void Alert(const std::wstring& text);

    ViewState& View() { return m_view; }
    TempGraphics& Temp() { return m_temp; }
    SelectionSets& Selections() { return m_selections; }
    LispTable& Lisp() { return m_lisp; }
    AcEditor& Editor() { return m_editor; }
    AcEdCommandStack& Commands() { return m_commands; }
    AcApDocManager& Documents() { return m_documents; }
    AcApDocument& Document() { return m_document; }
    // Created on first request when create is set.
    AcRibbonPaletteSet* Ribbon(bool create);

    // Forms are borrowed; remove one before it goes.
    void AddForm(Form* form);
    void RemoveForm(Form* form);
    Form* FindForm(const std::wstring& name) const;
    // Asks "name=value" answers for the form until Enter (true, OK) or Escape (false).
    bool RunFormModal(Form& form);

    // Plug-in modules (see ModuleHost), unloaded in reverse order when the session ends. LoadModule is false,
    // with the reason in error, when the module cannot be loaded or one of that path is loaded already.
    bool LoadModule(const std::string& path, std::string* error = nullptr);
    // Unloads the module of that path or file name (with or without extension, case not counting); false
    // when none is loaded.
    bool UnloadModule(const std::string& nameOrPath);
    void UnloadModules();
    // The loaded modules' paths, in load order.
    std::vector<std::string> ModulePaths() const;

    // The drawing as DXF, written aside and renamed over path; false with a message otherwise.
    bool SaveDxf(const std::string& path, std::wstring* error = nullptr);
    // Replaces the drawing by the DXF file's; false, the drawing unchanged, when it cannot be read. A file
    // cut short gives what was read whole, and warning says what was left out (see DxfReader).
    bool OpenDxf(const std::string& path, std::wstring* error = nullptr, std::wstring* warning = nullptr);

    // --- the input functions behind the C interface ---
    void InitGet(int flags, const std::wstring& keywords);
    int GetPoint(const AcGePoint3d* baseUcs, const std::wstring& prompt, AcGePoint3d& resultUcs);
    int GetKword(const std::wstring& prompt, std::wstring& result);
    int GetReal(const std::wstring& prompt, double& result);
    int GetString(bool acceptBlanks, const std::wstring& prompt, std::wstring& result);
    const std::wstring& LastKeyword() const { return m_lastKeyword; }
    int SelectObjects(const std::wstring& mode, std::vector<AcDbObjectId>& ids);
    // The code of the LISP function being called, or -1; the value it returned.
    int CurrentFunctionCode() const { return m_functionCode; }
    void SetLispResult(const std::wstring& printed) { m_lispResult = printed; }
    // Reports misuse of the interface (see HostDiagnostics.h).
    void Diagnose(const std::wstring& text);
    void EndLoop() { m_quit = true; }

private:
    // The next answer; nothing when the input has ended outside a command.
    std::optional<InputItem> NextAnswer();
    // Prints the prompt (with a blank after it unless it ends in one or in a line break) and returns the next
    // answer (echoed), running transparent commands ('NAME).
    InputItem Ask(const std::wstring& prompt);
    // Asks until an answer fits: Escape gives RTCAN, Enter RTNONE (asked again with RSG_NONULL), a text that
    // accept takes RTNORM, a keyword of the request keywordStatus; anything else prints complaint and asks
    // again.
    int Request(const std::wstring& prompt, const std::function<bool(const std::wstring&)>& accept,
                int keywordStatus, const wchar_t* complaint);
    void Dispatch(const std::wstring& text);
    // Runs a command (name in capitals) between the editor reactors' start and end notifications.
    void RunNotified(const std::wstring& name, const std::function<void()>& function);
    void CallLisp(const std::wstring& text);
    void AuditOpenObjects(const std::wstring& after);
    void NoteStatus(int status) { m_lastStatus = status; }

    Options m_options;
    std::unique_ptr<AcDbDatabase> m_database;
    bool m_databaseAvailable = true;
    CommandLine m_output;
    InputQueue m_queue;
    std::unique_ptr<LineSource> m_source;
    std::wstring m_inputFailure;
    FdWatchList m_watches;
    int m_inputTimeoutMs = -1;
    ViewState m_view;
    TempGraphics m_temp;
    SelectionSets m_selections;
    LispTable m_lisp;
    AcEditor m_editor;
    AcEdCommandStack m_commands;
    AcApDocManager m_documents;
    AcApDocument m_document;
    std::unique_ptr<AcRibbonPaletteSet> m_ribbon;
    std::vector<Form*> m_forms;
    std::vector<std::unique_ptr<ModuleHost>> m_modules;
    std::vector<std::wstring> m_diagnostics;
    std::vector<std::wstring> m_alerts;

    KeywordList m_keywords;
    int m_initFlags = 0;
    std::wstring m_lastKeyword;
    int m_lastStatus = RTNORM;
    bool m_inCommand = false;
    bool m_commandStarting = false;
    bool m_inputEnded = false;
    int m_requestsAfterEnd = 0;
    bool m_quit = false;
    bool m_stopping = false;
    int m_functionCode = -1;
    std::wstring m_lispResult;
    std::wstring m_lastEntityHandle;
};

} // namespace cadhost
