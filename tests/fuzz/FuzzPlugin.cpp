// Harnesses of what the CAD plug-in takes in: the messages of the main program as its endpoint receives
// them, and the answers typed at its commands' prompts. The plug-in runs in a host session of the process's
// own; its endpoint looks for the main program in the workspace, where none listens, and starts none.

#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/FuzzWorkspace.h"

#include "cadhost/AcDbDatabase.h"
#include "cadhost/Session.h"
#include "cadplugin/KaVemoAutoCad.h"
#include "cadplugin/KaVemoPlugin.h"
#include "core/util/KaTextCodec.h"
#include "vemotools/ipc/KaProgramSpawner.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Starts no program.
class NoSpawner : public KaProgramSpawner {
public:
    bool Spawn(const std::string&, const std::vector<std::string>&) override { return false; }
};

class PluginHost {
public:
    static PluginHost& Get()
    {
        static PluginHost host;
        return host;
    }

    KaVemoAutoCad& Controller() { return m_controller; }
    cadhost::Session& Session() { return m_session; }

    // Each input starts from an empty drawing, no typed input left and an empty transcript.
    void Reset()
    {
        m_session.Queue().Clear();
        m_session.Output().ClearTranscript();
        m_session.SetDatabase(std::make_unique<AcDbDatabase>());
    }

private:
    PluginHost() : m_controller(FuzzWorkspace::Get().WidePath("kavemo.socket").c_str())
    {
        m_session.SetInputTimeout(0);
        m_controller.Endpoint().SetSpawner(std::make_unique<NoSpawner>());
        KaVemoAutoCad::SetInstance(&m_controller);
        KaVemoPluginInit(m_controller);
    }

    cadhost::Session m_session;
    KaVemoAutoCad m_controller;
};

// The commands of the plug-in that prompt, in their German names.
const wchar_t* const kPromptingCommands[] = {
    L"KavTüre",  L"KavFenster",  L"KavRaum",     L"KavDrawRoomLine", L"KavStempel",        L"KavStempel2",
    L"KavStempel3", L"KavHoleCoo", L"KavSelPunkt", L"KavSetzeBKS",   L"KavPunktNummerEIN", L"(KavGetStation)",
};

} // namespace

// The first byte is the message id, the rest its payload.
KAVEMO_FUZZ_TARGET(plugin_ipc)
{
    if (size == 0)
        return 0;
    PluginHost& host = PluginHost::Get();
    host.Reset();
    host.Controller().Endpoint().ReceiveData(0, data + 1, size - 1, data[0]);
    return 0;
}

// The first byte picks a command, the rest (UTF-8) are the answers typed at its prompts, one a line.
KAVEMO_FUZZ_TARGET(plugin_prompt)
{
    if (size == 0)
        return 0;
    PluginHost& host = PluginHost::Get();
    host.Reset();
    constexpr std::size_t kCommands = sizeof kPromptingCommands / sizeof kPromptingCommands[0];
    std::vector<std::wstring> lines{kPromptingCommands[data[0] % kCommands]};
    const std::wstring typed = string2wstring(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    for (std::size_t start = 0; start <= typed.size();) {
        const std::size_t end = std::min(typed.find(L'\n', start), typed.size());
        lines.push_back(typed.substr(start, end - start));
        start = end + 1;
    }
    // A command still waiting when the answers run out is cancelled.
    lines.push_back(L"^C");
    host.Session().Execute(std::move(lines));
    return 0;
}
