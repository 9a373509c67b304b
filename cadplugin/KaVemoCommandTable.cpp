/*
 * Binds command and LISP names to handlers that the host can call through plain function pointers.
 * The wrappers are templates on the handler's address, so each instance is an ordinary function
 * without captures, and the host enters a handler through KaHostGuard. Both tables are constant
 * arrays, so the spans handed out stay valid as long as the module is loaded.
 */
#include "cadplugin/KaVemoCommandTable.h"

#include "cadhost/AcadTypes.h"
#include "cadplugin/KaHostGuard.h"
#include "cadplugin/KaVemoCommands.h"
#include "cadplugin/KaVemoPluginStrings.h"


namespace {

template <void (*Handler)()>
void Guarded()
{
    KaHostGuard(Handler);
}

// The result comes out through status because the guarded callable returns nothing. It starts as
// RTERROR, which is what the host gets if the guard returns without Function having finished.
template <int (*Function)()>
int GuardedLisp()
{
    int status = RTERROR;
    KaHostGuard([&] { status = Function(); });
    return status;
}

constexpr KaVemoCommand kCommands[] = {
    {L"KavHelp", kStrCmdHelp, 0, &Guarded<&KavHelp>},
    {L"KavStart", kStrCmdStart, 0, &Guarded<&KavStart>},
    {L"KavExportCooToAcad", kStrCmdExportCooToAcad, 0, &Guarded<&KavExportCooToAcad>},
    {L"KavExportBlocksToKaVemo", kStrCmdExportBlocks, 0, &Guarded<&KavExportBlocksToKaVemo>},
    {L"KavSetUCS", kStrCmdSetUcs, 0, &Guarded<&KavSetUCS>},
    {L"KavGetPoint", kStrCmdGetPoint, 0, &Guarded<&KavGetPoint>},
    {L"KavSetPointNbr", kStrCmdSetPointNbr, 0, &Guarded<&KavSetPointNbr>},
    {L"KavStamp", kStrCmdStamp, 0, &Guarded<&KavStamp>},
    {L"KavStamp2", kStrCmdStamp2, 0, &Guarded<&KavStamp2>},
    {L"KavStamp3", kStrCmdStamp3, 0, &Guarded<&KavStamp3>},
    {L"KavDrawDoor", kStrCmdDrawDoor, 0, &Guarded<&KavDrawDoor>},
    {L"KavDrawWindow", kStrCmdDrawWindow, 0, &Guarded<&KavDrawWindow>},
    {L"KavDrawRoom", kStrCmdDrawRoom, 0, &Guarded<&KavDrawRoom>},
    {L"KavDrawRoomLine", kStrCmdDrawRoomLine, 0, &Guarded<&KavDrawRoomLine>},
    {L"KavemoTest1", kStrCmdTest1, 0, &Guarded<&KavemoTest1>},
    {L"KavemoTest2", kStrCmdTest2, 0, &Guarded<&KavemoTest2>},
    {L"kavemo", 0, 0, &Guarded<&KavemoMarker>},
};

// A record's position is its function code, so moving a row changes the code. The loop that
// defines the functions skips the first and last rows.
constexpr KaVemoLispFunction kLispFunctions[] = {
    {nullptr, nullptr},
    {L"KavGetStation", &GuardedLisp<&KavGetStation>},
    {nullptr, nullptr},
};

} // namespace

std::span<const KaVemoCommand> KaVemoCommandTable() { return kCommands; }

std::span<const KaVemoLispFunction> KaVemoLispTable() { return kLispFunctions; }
