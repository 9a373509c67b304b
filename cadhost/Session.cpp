/*
 * Runs the host's command line: RunCommandLoop fetches an input item, Dispatch sends it to a LISP
 * function or a command, and RunNotified runs the command between reactor calls. While a command
 * runs, its requests go through Request, GetString or SelectObjects to Ask and on to NextAnswer,
 * the single place where queued items, watched descriptors and the line source are put in order.
 * m_inCommand, m_inputEnded and m_stopping decide what happens there when input runs out. The
 * session also owns the drawing, the ribbon and the loaded modules, and keeps the document and the
 * host services pointed at the current database.
 */
#include "cadhost/Session.h"

#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbHostApplicationServices.h"
#include "cadhost/DxfReader.h"
#include "cadhost/DxfWriter.h"
#include "cadhost/HostCommands.h"
#include "cadhost/HostDiagnostics.h"
#include "cadhost/NameFold.h"
#include "cadhost/PointText.h"
#include "core/util/KaTextCodec.h"

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <unordered_set>

namespace cadhost {
namespace {

// Returned by reference so that the constructor and destructor can set the pointer itself.
Session*& CurrentSession()
{
    static Session* current = nullptr;
    return current;
}

// A command that keeps asking after the input ended is stopped after this many further requests.
constexpr int kRequestsAfterEnd = 1000;

} // namespace

Session::Session() : Session(Options{})
{
}

// Makes this session the current one and gives its empty drawing to the document and the host
// services. The diagnostic sink captures this, so it must be taken away before the session dies.
Session::Session(Options options) : m_options(std::move(options)), m_database(std::make_unique<AcDbDatabase>())
{
    assert(!CurrentSession() && "one session at a time");
    CurrentSession() = this;
    m_document.setDatabase(m_database.get());
    acdbHostApplicationServices()->setWorkingDatabase(m_database.get());
    SetDiagnosticSink([this](const std::wstring& text) { Diagnose(text); });
}

Session::~Session()
{
    // Modules go first: their unload message runs module code, which still finds the current
    // session, its database and the diagnostic sink in place.
    UnloadModules();
    SetDiagnosticSink(nullptr);
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    if (CurrentSession() == this)
        CurrentSession() = nullptr;
}

Session* Session::Current()
{
    return CurrentSession();
}

// Null while the drawing is marked unavailable, although m_database keeps it; callers that work
// for a command must therefore check the result.
AcDbDatabase* Session::Database() const
{
    return m_databaseAvailable ? m_database.get() : nullptr;
}

// Takes ownership and destroys the previous drawing, so pointers to its objects must not be kept
// across this call.
void Session::SetDatabase(std::unique_ptr<AcDbDatabase> database)
{
    m_database = std::move(database);
    m_document.setDatabase(m_database.get());
    acdbHostApplicationServices()->setWorkingDatabase(Database());
}

// Hides or shows the drawing without destroying it. SaveDxf and AuditOpenObjects use m_database
// directly and so still reach a hidden one.
void Session::SetDatabaseAvailable(bool available)
{
    m_databaseAvailable = available;
    m_document.setDatabase(Database());
    acdbHostApplicationServices()->setWorkingDatabase(Database());
}

// Replaces the line source, dropping lines the old one had not given yet; items already in m_queue
// stay and are answered first.
void Session::SetScript(std::vector<std::wstring> lines)
{
    m_source = std::make_unique<LineListSource>(std::move(lines));
}

void Session::SetLineSource(std::unique_ptr<LineSource> source)
{
    m_source = std::move(source);
}

void Session::Alert(const std::wstring& text)
{
    m_alerts.push_back(text);
    Print(L"ALERT: " + text + L"\n");
}

void Session::Diagnose(const std::wstring& text)
{
    m_diagnostics.push_back(text);
    Print(text + L"\n");
}

// Built at the first call with create set; with create false the result is null until then. The
// host's own tabs use their id as name and title too.
AcRibbonPaletteSet* Session::Ribbon(bool create)
{
    if (!m_ribbon && create) {
        m_ribbon = std::make_unique<AcRibbonPaletteSet>();
        m_ribbon->setReady(m_options.ribbonReady);
        for (const std::wstring& id : m_options.hostTabs) {
            auto tab = std::make_unique<AcRibbonTab>();
            tab->setId(id);
            tab->setName(id);
            tab->setTitle(id);
            m_ribbon->ribbonControl()->addTab(std::move(tab));
        }
    }
    return m_ribbon.get();
}

// Forms are borrowed: one must be removed before it is destroyed, or FindForm would read a dead
// pointer. Null and repeated forms are ignored.
void Session::AddForm(Form* form)
{
    if (form && std::find(m_forms.begin(), m_forms.end(), form) == m_forms.end())
        m_forms.push_back(form);
}

void Session::RemoveForm(Form* form)
{
    m_forms.erase(std::remove(m_forms.begin(), m_forms.end(), form), m_forms.end());
}

Form* Session::FindForm(const std::wstring& name) const
{
    for (Form* form : m_forms)
        if (SameName(form->Name(), name))
            return form;
    return nullptr;
}

// True when the interrupt ends the session, false when it became an Escape. A running command or a
// person at the prompt gets the Escape; a script between commands is stopped, as there is nothing
// to cancel.
bool Session::Interrupt()
{
    if (m_inCommand || (m_source && m_source->Interactive())) {
        m_queue.PushCancelFront();
        return false;
    }
    Stop();
    return true;
}

// Sets a flag and nothing else: NextAnswer turns it into cancelled requests inside a command, and
// RunCommandLoop leaves before the next prompt.
void Session::Stop() { m_stopping = true; }

// Gives the next answer, or nothing when there is none outside a command. Inside a command it
// gives a Cancel instead, so that the command can finish in its own way. Each pass starts from the
// top, since a callback may have queued an item or stopped the session meanwhile.
std::optional<InputItem> Session::NextAnswer()
{
    for (;;) {
        if (m_stopping) {
            if (!m_inCommand)
                return std::nullopt;
            if (!m_inputEnded) {
                Print(L"\n*Session ends: command cancelled*\n");
                m_inputEnded = true;
            }
        }
        // Requests 1 to 1000 after the end get a Cancel; number 1001 throws, which gets out of a
        // command that asks in a loop. RunNotified catches it and reports the command as failed.
        if (m_inCommand && m_inputEnded) {
            if (++m_requestsAfterEnd > kRequestsAfterEnd)
                throw InputEndedError();
            return InputItem{InputItem::Cancel, L"", false};
        }
        if (auto item = m_queue.Pop())
            return item;
        // Answers from watched descriptors come before the next script line.
        if (!m_watches.Empty() && m_watches.Wait(0)) {
            // A running command may rightly hold objects open, so the audit is left to RunNotified
            // then.
            if (!m_inCommand)
                AuditOpenObjects(L"a watched descriptor's callback");
            continue;
        }
        if (m_source) {
            const int waitFd = m_source->WaitFd();
            if (waitFd >= 0) {
                bool ready = false;
                if (m_watches.Wait(-1, waitFd, &ready) && !m_inCommand)
                    AuditOpenObjects(L"a watched descriptor's callback");
                // If ready is not set, there is nothing to read from the source yet; starting over
                // lets an answer queued by a callback go first.
                if (!ready)
                    continue;
            }
            if (auto line = m_source->NextLine()) {
                InputItem item;
                item.echo = !m_source->Interactive();
                // An empty line is Enter and the two characters "^C" are Escape, so a script can
                // give both.
                if (line->empty())
                    item.kind = InputItem::Enter;
                else if (*line == L"^C")
                    item.kind = InputItem::Cancel;
                else {
                    item.kind = InputItem::Text;
                    item.text = *line;
                }
                return item;
            }
            // Part of a line has come, but not its end: go back to waiting.
            if (!m_source->Ended())
                continue;
            // The reason must be fetched before reset destroys the source.
            m_inputFailure = m_source->Failure();
            m_source.reset();
        }
        // The line source has ended: wait for watched descriptors, then give up.
        if (!m_watches.Empty() && m_inputTimeoutMs != 0 && m_watches.Wait(m_inputTimeoutMs)) {
            if (!m_inCommand)
                AuditOpenObjects(L"a watched descriptor's callback");
            continue;
        }
        if (!m_inCommand)
            return std::nullopt;
        Print(L"\n*Input ended: command cancelled*\n");
        // The next pass sees this flag and returns the Cancel; RunNotified later uses it to end
        // the command loop.
        m_inputEnded = true;
    }
}

// Prints the prompt, fetches one item and finishes the output line, so callers need not echo. A
// missing answer, possible outside a command, is treated as Cancel.
InputItem Session::Ask(const std::wstring& prompt)
{
    // The answer, typed or echoed, must not run into the prompt.
    const bool apart = prompt.empty() || prompt.back() == L' ' || prompt.back() == L'\n';
    for (;;) {
        Print(apart ? prompt : prompt + L" ");
        std::optional<InputItem> item = NextAnswer();
        if (!item)
            item = InputItem{InputItem::Cancel, L"", false};
        switch (item->kind) {
        case InputItem::Cancel:
            Print(L"*Cancel*\n");
            return *item;
        case InputItem::Enter:
            Print(L"\n");
            return *item;
        case InputItem::Text:
            if (item->echo)
                Print(item->text);
            Print(L"\n");
            // "'X" passes "X" to HostCommands::Run; a quote alone is returned as ordinary text.
            if (item->text.size() > 1 && item->text[0] == L'\'') {
                // A transparent command runs inside the request, which is then asked again.
                HostCommands::Run(*this, item->text.substr(1));
                continue;
            }
            return *item;
        }
    }
}

// Holds the flags and keywords for one request: Request takes them out, and GetString and the end
// of a command discard them.
void Session::InitGet(int flags, const std::wstring& keywords)
{
    m_initFlags = flags;
    m_keywords = KeywordList(keywords);
}

// The common loop of the point, keyword and number requests. It asks until the answer is a Cancel,
// an allowed Enter, a text that accept takes or a keyword. accept stores the value itself and
// comes before the keywords, so a text that fits both counts as a value.
int Session::Request(const std::wstring& prompt, const std::function<bool(const std::wstring&)>& accept,
                     int keywordStatus, const wchar_t* complaint)
{
    // Taken out before the first prompt, so that a transparent command run inside Ask neither uses
    // nor changes them, and a later request starts without them.
    const KeywordList keywords = std::exchange(m_keywords, KeywordList());
    const int flags = std::exchange(m_initFlags, 0);
    for (;;) {
        const InputItem item = Ask(prompt);
        if (item.kind == InputItem::Cancel)
            return NoteStatus(RTCAN), RTCAN;
        if (item.kind == InputItem::Enter) {
            // With this flag Enter is no answer, and the same prompt comes again.
            if (flags & RSG_NONULL)
                continue;
            return NoteStatus(RTNONE), RTNONE;
        }
        if (accept(item.text))
            return NoteStatus(RTNORM), RTNORM;
        std::wstring global;
        const KeywordList::Result match = keywords.Match(item.text, global);
        if (match == KeywordList::Result::Match) {
            // The global keyword is kept here whatever local word or abbreviation was typed, so
            // commands need not know the local language.
            m_lastKeyword = global;
            return NoteStatus(keywordStatus), keywordStatus;
        }
        Print(std::wstring(match == KeywordList::Result::Ambiguous ? L"Ambiguous response, please clarify..."
                                                                   : complaint) +
              L"\n");
    }
}

// RTKWORD tells the caller that m_lastKeyword holds the answer; resultUcs is then unchanged.
int Session::GetPoint(const AcGePoint3d* /*baseUcs*/, const std::wstring& prompt, AcGePoint3d& resultUcs)
{
    return Request(
        prompt, [&](const std::wstring& text) { return ParsePointText(text, resultUcs); }, RTKWORD,
        L"Point or option keyword required.");
}

// accept refuses every text, which leaves the keywords as the sole valid answers, and a match
// counts as RTNORM. On Cancel or Enter result stays empty.
int Session::GetKword(const std::wstring& prompt, std::wstring& result)
{
    result.clear();
    const int status = Request(
        prompt, [](const std::wstring&) { return false; }, RTNORM, L"Invalid option keyword.");
    if (status == RTNORM)
        result = m_lastKeyword;
    return status;
}

int Session::GetReal(const std::wstring& prompt, double& result)
{
    return Request(
        prompt, [&](const std::wstring& text) { return ParseNumberText(text, result); }, RTKWORD,
        L"Requires numeric value.");
}

// Takes any text, so no complaint and no second prompt. Settings from InitGet are dropped rather
// than left for the next request. Enter from the line source gives an empty text with RTNORM,
// which RunFormModal takes as OK.
int Session::GetString(bool /*acceptBlanks*/, const std::wstring& prompt, std::wstring& result)
{
    m_keywords = KeywordList();
    m_initFlags = 0;
    result.clear();
    const InputItem item = Ask(prompt);
    if (item.kind == InputItem::Cancel)
        return NoteStatus(RTCAN), RTCAN;
    result = item.text;
    return NoteStatus(RTNORM), RTNORM;
}

// Fills ids with visible model space entities. Mode "X" takes them without asking; other modes
// prompt until Enter, and choices add up. An empty selection gives RTERROR, and Cancel throws away
// what was chosen.
int Session::SelectObjects(const std::wstring& mode, std::vector<AcDbObjectId>& ids)
{
    ids.clear();
    AcDbDatabase* db = Database();
    if (!db)
        return RTERROR;
    auto* modelSpace = AcDbBlockTableRecord::cast(db->peekObject(db->modelSpaceId()));
    auto visible = [&](AcDbObjectId id) {
        const auto* entity = AcDbEntity::cast(db->peekObject(id));
        if (!entity || entity->isErased())
            return false;
        const auto* layer = AcDbLayerTableRecord::cast(db->peekObject(entity->layerId()));
        // An entity whose layer cannot be found counts as visible.
        return !layer || !layer->isFrozen();
    };
    // The ids already chosen, so that choosing all of a large drawing stays linear.
    std::unordered_set<Adesk::Int64> chosen;
    auto add = [&](AcDbObjectId id) {
        if (chosen.insert(id.asOldId()).second)
            ids.push_back(id);
    };
    auto all = [&] {
        for (AcDbObjectId id : modelSpace->entityIds())
            if (visible(id))
                add(id);
    };
    if (SameName(mode, L"X")) {
        all();
        return ids.empty() ? RTERROR : RTNORM;
    }
    for (;;) {
        const InputItem item = Ask(L"Select objects: ");
        if (item.kind == InputItem::Cancel) {
            ids.clear();
            return NoteStatus(RTCAN), RTCAN;
        }
        if (item.kind == InputItem::Enter)
            break;
        // The count covers new ids alone: with 3 chosen in a drawing of 5 visible entities, ALL
        // reports "2 found".
        const std::size_t before = ids.size();
        if (SameName(item.text, L"ALL")) {
            all();
        } else if (SameName(item.text, L"L")) {
            const auto& entities = modelSpace->entityIds();
            // Searches from the back for the newest visible entity. Typing L again finds the same
            // one and adds nothing.
            for (auto it = entities.rbegin(); it != entities.rend(); ++it)
                if (visible(*it)) {
                    add(*it);
                    break;
                }
        } else if (item.text.size() > 2 && SameName(item.text.substr(0, 2), L"H:")) {
            // The added comma ends the last handle like the others: "H:1A,2B" becomes "1A,2B,",
            // which yields 1A and 2B.
            std::wstring rest = item.text.substr(2) + L",";
            for (std::size_t start = 0, comma; (comma = rest.find(L',', start)) != std::wstring::npos;
                 start = comma + 1) {
                AcDbObjectId id;
                const std::wstring handle = rest.substr(start, comma - start);
                // visible must come before the owner check, as it makes sure that the id is an
                // entity and the cast is not null. The owner check keeps out entities that belong
                // to other blocks.
                if (db->getAcDbObjectId(id, false, AcDbHandle(handle.c_str())) == Acad::eOk && visible(id) &&
                    AcDbEntity::cast(db->peekObject(id))->ownerId() == db->modelSpaceId())
                    add(id);
            }
        } else {
            Print(L"*Invalid selection*\nExpects a handle list (H:1A,2B), ALL or Last\n");
            continue;
        }
        Print(std::to_wstring(ids.size() - before) + L" found\n");
    }
    NoteStatus(ids.empty() ? RTERROR : RTNORM);
    return ids.empty() ? RTERROR : RTNORM;
}

// Runs until the input ends, a command ran out of input (m_quit) or Stop was called. A Stop made
// before the loop makes it return without a prompt.
void Session::RunCommandLoop()
{
    m_quit = false;
    while (!m_quit && !m_stopping) {
        Print(L"Command: ");
        std::optional<InputItem> item = NextAnswer();
        if (!item) {
            Print(L"\n");
            break;
        }
        if (item->kind == InputItem::Cancel) {
            Print(L"*Cancel*\n");
            continue;
        }
        // Blanks alone are Enter as well: nothing to run, nothing to say.
        if (item->kind == InputItem::Enter || item->text.find_first_not_of(L" \t") == std::wstring::npos) {
            Print(L"\n");
            continue;
        }
        if (item->echo)
            Print(item->text);
        Print(L"\n");
        Dispatch(item->text);
    }
    // Cleared so that a later loop on this session can run again.
    m_stopping = false;
}

void Session::Execute(std::vector<std::wstring> lines)
{
    SetScript(std::move(lines));
    RunCommandLoop();
}

// Looks for a registered global name, then a local one, then a command of the host, so a module's
// command hides a host command of the same name. False when none of them has it.
bool Session::RunCommand(const std::wstring& name)
{
    std::wstring key = name;
    while (!key.empty() && (key[0] == L'_' || key[0] == L'.'))
        key.erase(0, 1);
    // The removed prefix is looked at here: "_.LINE" gives the key "LINE" and the prefix "_.",
    // whose underscore rules out local names. ".LINE" still allows them.
    const bool global = name.substr(0, name.size() - key.size()).find(L'_') != std::wstring::npos;
    const AcEdCommandStack::Command* command = m_commands.lookupGlobalCmd(key.c_str());
    if (!global && !command)
        command = m_commands.lookupLocalCmd(key.c_str());
    if (command) {
        // Reactors get the global name in capitals even when the local one was typed.
        RunNotified(UpperName(command->globalName), command->function);
        return true;
    }
    if (const HostCommands::Body body = HostCommands::Find(key)) {
        RunNotified(UpperName(key), [&] { body(*this); });
        return true;
    }
    return false;
}

void Session::Dispatch(const std::wstring& text)
{
    // "(foo)" goes to CallLisp as "foo"; other texts are command names.
    if (text.size() >= 2 && text.front() == L'(' && text.back() == L')') {
        CallLisp(text.substr(1, text.size() - 2));
        return;
    }
    std::wstring name = text;
    // At the command prompt no request is running, so a transparent command runs like a plain one.
    if (!name.empty() && name[0] == L'\'')
        name.erase(0, 1);
    if (!RunCommand(name))
        Print(L"Unknown command \"" + UpperName(name) + L"\".  Press F1 for help.\n");
}

// Runs one command between commandWillStart and exactly one of failed, cancelled or ended for each
// reactor. Exceptions stop here, so a failing command does not take the loop down. The state of
// the requests is reset before the command and cleared after it.
void Session::RunNotified(const std::wstring& name, const std::function<void()>& function)
{
    // Reactors may remove themselves while notified: call a copy of the list.
    const std::vector<AcEditorReactor*> before = m_editor.reactors();
    m_commandStarting = true;
    for (AcEditorReactor* reactor : before)
        reactor->commandWillStart(name.c_str());
    m_commandStarting = false;
    m_inCommand = true;
    m_inputEnded = false;
    m_requestsAfterEnd = 0;
    m_lastStatus = RTNORM;
    bool failed = false;
    try {
        if (function)
            function();
    } catch (const std::exception& e) {
        failed = true;
        Print(L"; error: " + string2wstring(e.what()) + L"\n");
    } catch (...) {
        failed = true;
        Print(L"; error: unknown exception\n");
    }
    // The command returns nothing, so m_lastStatus decides: it counts as cancelled when RTCAN was
    // the last status noted or the input ran out. A failure takes precedence.
    const bool cancelled = !failed && (m_lastStatus == RTCAN || m_inputEnded);
    m_inCommand = false;
    // An InitGet that no request followed must not affect the next command.
    m_keywords = KeywordList();
    m_initFlags = 0;
    // Copied anew, because the command may have added or removed reactors.
    const std::vector<AcEditorReactor*> after = m_editor.reactors();
    for (AcEditorReactor* reactor : after) {
        if (failed)
            reactor->commandFailed(name.c_str());
        else if (cancelled)
            reactor->commandCancelled(name.c_str());
        else
            reactor->commandEnded(name.c_str());
    }
    // Comes after the reactors, so that objects they left open are found as well.
    AuditOpenObjects(L"command " + name);
    if (m_inputEnded)
        m_quit = true;
}

// Calls the registered function named by the text up to the first blank. The function has no
// parameters: its code is in m_functionCode during the call, and -1 is put back afterwards. An
// exception counts as RTERROR.
void Session::CallLisp(const std::wstring& text)
{
    const std::wstring name = text.substr(0, text.find(L' '));
    int code = -1;
    LispTable::Function function = m_lisp.Find(name, code);
    if (!function) {
        Print(L"; error: no function definition: " + UpperName(name) + L"\n");
        return;
    }
    m_functionCode = code;
    // Printed when the function succeeds without setting a result.
    m_lispResult = L"nil";
    int status = RTERROR;
    try {
        status = function();
    } catch (...) {
        status = RTERROR;
    }
    m_functionCode = -1;
    if (status != RTNORM)
        Print(L"; error: " + UpperName(name) + L" failed\n");
    else
        Print(m_lispResult + L"\n");
}

// Reports objects that were not closed, then closes them by force, so that they do not stay open
// into the next command.
void Session::AuditOpenObjects(const std::wstring& after)
{
    if (!m_database)
        return;
    for (AcDbObject* object : m_database->openObjects()) {
        const wchar_t* how = object->isWriteEnabled() ? L"write" : L"read";
        Diagnose(L"*Warning* object " + object->objectHandle().text() + L" (" + object->isA()->name() +
                 L") left open for " + how + L" after " + after);
        m_database->forceClose(object);
    }
}

// Shows the form as text and edits it line by line: true on Enter, false on Cancel. Properties set
// before a Cancel keep their new values.
bool Session::RunFormModal(Form& form)
{
    Print(form.Describe());
    for (;;) {
        std::wstring answer;
        if (GetString(true, L"Property=value, Enter for OK: ", answer) == RTCAN)
            return false;
        if (answer.empty())
            return true;
        const std::size_t eq = answer.find(L'=');
        // Splits at the first "=", so "Name=a=b" sets Name to "a=b"; an answer without one goes to
        // Run.
        if (eq == std::wstring::npos ? !form.Run(answer) : !form.Set(answer.substr(0, eq), answer.substr(eq + 1)))
            Print(L"*Invalid* " + answer + L"\n");
    }
}

// Paths are compared as plain text. The module joins the list after it has started, so a failed
// one leaves no trace there; error may be null.
bool Session::LoadModule(const std::string& path, std::string* error)
{
    for (const auto& module : m_modules) {
        if (module->Path() == path) {
            if (error)
                *error = "the module is loaded already";
            return false;
        }
    }
    auto module = std::make_unique<ModuleHost>();
    if (!module->Load(path)) {
        if (error)
            *error = module->Error();
        return false;
    }
    m_modules.push_back(std::move(module));
    return true;
}

bool Session::UnloadModule(const std::string& nameOrPath)
{
    const std::wstring wanted = string2wstring(nameOrPath);
    for (auto it = m_modules.begin(); it != m_modules.end(); ++it) {
        const std::filesystem::path path((*it)->Path());
        // For "/opt/Tools.so" the full path must match exactly, while "tools.so" and "TOOLS" match
        // without case. The first match in load order is taken.
        if ((*it)->Path() == nameOrPath || SameName(string2wstring(path.filename().string()), wanted) ||
            SameName(string2wstring(path.stem().string()), wanted)) {
            // Taken out of the list before its unload message runs module code, which thus no
            // longer finds the module among the loaded ones.
            const std::unique_ptr<ModuleHost> module = std::move(*it);
            m_modules.erase(it);
            module->Unload();
            return true;
        }
    }
    return false;
}

void Session::UnloadModules()
{
    // Last loaded goes first, so a module is unloaded before those it may build on.
    while (!m_modules.empty()) {
        const std::unique_ptr<ModuleHost> module = std::move(m_modules.back());
        m_modules.pop_back();
        module->Unload();
    }
}

std::vector<std::string> Session::ModulePaths() const
{
    std::vector<std::string> paths;
    for (const auto& module : m_modules)
        paths.push_back(module->Path());
    return paths;
}

bool Session::SaveDxf(const std::string& path, std::wstring* error)
{
    if (!m_database) {
        if (error)
            *error = L"no drawing";
        return false;
    }
    return DxfWriter::Write(*m_database, path, error);
}

bool Session::OpenDxf(const std::string& path, std::wstring* error, std::wstring* warning)
{
    // Read into a database of its own, so a failed read leaves the current drawing as it was.
    std::unique_ptr<AcDbDatabase> database = DxfReader::Read(path, error, nullptr, warning);
    if (!database)
        return false;
    SetDatabase(std::move(database));
    return true;
}

} // namespace cadhost
