/*
 * Brings the plug-in up inside the host and takes it down again. Start and unload both work from
 * the shared command tables, so a name and its code are the same when defined and when removed.
 * The controller is passed in and not owned here; the reactor gets a reference to its stamp
 * database, so the controller must stay alive until the reactor is removed.
 */
#include "cadplugin/KaVemoPlugin.h"

#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcedFunctions.h"
#include "cadplugin/KaHostPrintf.h"
#include "cadplugin/KaRibbonBuilder.h"
#include "cadplugin/KaVemoAutoCad.h"
#include "cadplugin/KaVemoCommandTable.h"
#include "cadplugin/KaVemoPluginStrings.h"
#include "cadplugin/KasoPointTransferReactor.h"
#include "core/util/KaStringPrintf.h"
#include "langres/KaModuleFile.h"

#include <cerrno>

namespace {

constexpr const wchar_t* kBuildLabel = L"(Release Build)";
constexpr const wchar_t* kPluginVersion = L"9.050";

// The host's name and version, from its system variable ACADVER.
std::wstring HostLabel()
{
    resbuf value;
    if (acedGetVar(L"ACADVER", &value) != RTNORM)
        return L"unknown host";
    std::wstring label;
    // The string of an RTSTR result belongs to the caller: it is copied into label before
    // acutDelString frees it. A result of another type leaves the label empty.
    if (value.restype == RTSTR && value.resval.rstring) {
        label = value.resval.rstring;
        acutDelString(value.resval.rstring);
    }
    return label;
}

void RegisterCommands()
{
    AcEdCommandStack* commands = acedRegCmds;
    if (!commands)
        return;
    for (const KaVemoCommand& command : KaVemoCommandTable()) {
        std::wstring local = command.localNameId ? KaVemoPluginString(command.localNameId) : std::wstring();
        // An empty text falls back to the global name, so kavemo, which has id 0, is registered
        // with the same text for both names.
        if (local.empty())
            local = command.globalName;
        commands->addCommand(kKaVemoCommandGroup, command.globalName, local.c_str(), command.flags, command.handler,
                             nullptr, -1, nullptr);
    }
}

void DefineLispFunctions()
{
    const auto table = KaVemoLispTable();
    // Skips the empty first and last records: with three records just code 1 runs. Adding 1 to
    // code, rather than subtracting from the unsigned size, keeps an empty table from wrapping
    // round.
    for (std::size_t code = 1; code + 1 < table.size(); ++code) {
        const KaVemoLispFunction& function = table[code];
        if (acedDefun(function.name, static_cast<int>(code)) != RTNORM) {
            KaHostPrintf(L"Error ads_defun(): %ls\n", function.name);
            return;
        }
        if (acedRegFunc(function.function, static_cast<int>(code)) != RTNORM) {
            KaHostPrintf(L"Error ads_regfunc(): %ls\n", function.name);
            return;
        }
    }
}

} // namespace

std::wstring KaVemoBanner()
{
    return StringPrintf(L"\nKASOPLANUM KaVemo Version 2.011 (9.050) (.NET10) 64 Bit %ls - %ls Plugin (%ls)\n\n",
                        HostLabel().c_str(), kBuildLabel, kPluginVersion);
}

void KaVemoPluginInit(KaVemoAutoCad& controller)
{
    // Must come before RegisterCommands, which fetches the localized command names from the string
    // table.
    KaVemoPluginStartLanguage(GetDllPath());
    KaHostPrintf(L"\n.");
    KaHostPrintf(L"%ls", KaVemoBanner().c_str());
    RegisterCommands();
    DefineLispFunctions();
    controller.Reconnect();
    KaRibbonCreate();
    KasoPointTransferReactor::Install(controller.StampDatabase());
}

void KaVemoPluginUnload()
{
    // Goes first, so that the editor holds no pointer to the reactor while the rest is taken down.
    KasoPointTransferReactor::Remove();
    if (AcEdCommandStack* commands = acedRegCmds)
        commands->removeGroup(kKaVemoCommandGroup);
    // The functions leave with the module: the host must not call them once it is unloaded.
    const auto table = KaVemoLispTable();
    for (std::size_t code = 0; code < table.size(); ++code) {
        if (table[code].name)
            acedUndef(table[code].name, static_cast<int>(code));
    }
}

std::wstring GetDllPath()
{
    // The function passes its own address, so the module looked up is the one holding this code
    // and not the host's executable.
    const std::wstring path = KaModuleFile::Of(reinterpret_cast<const void*>(&GetDllPath));
    if (path.empty())
        KaHostPrintf(L"GetDllPath: GetModuleHandle failed, error = %d\n", errno);
    return path;
}
