/*
 * Carries out the plug-in's commands, chiefly as thin calls into the shared controller or into the
 * drawing and stamp functions. The handlers take no arguments and keep no state here; what lasts
 * between commands lives in the controller or the point reactor. The command table wraps them for
 * the host, and KavHelp reads that same table back to print its list.
 */
#include "cadplugin/KaVemoCommands.h"

#include "cadhost/AcedFunctions.h"
#include "cadplugin/KaHostInput.h"
#include "cadplugin/KaHostPrintf.h"
#include "cadplugin/KaVemoAutoCad.h"
#include "cadplugin/KaVemoCommandTable.h"
#include "cadplugin/KaVemoPluginStrings.h"
#include "cadplugin/KasoPointTransferReactor.h"
#include "cadplugin/KavDrawOpeningCommand.h"
#include "cadplugin/KavDrawRoomCommand.h"
#include "cadplugin/KavDumpModelSpaceHandles.h"
#include "cadplugin/KavStampCommand.h"
#include "core/util/KaStringPrintf.h"

#include <optional>
#include <string>

void KavHelp()
{
    KaHostPrintf(L"\nKAVemo Commands:\n");
    // With the German texts a row reads "KavHilfe" padded to 25 columns, then "(_KavHelp)". A
    // command with localNameId 0, such as kavemo, leaves the first column blank.
    for (const KaVemoCommand& command : KaVemoCommandTable()) {
        const std::wstring global = StringPrintf(L"(_%ls)", command.globalName);
        const std::wstring local = command.localNameId ? KaVemoPluginString(command.localNameId) : std::wstring();
        KaHostPrintf(L"%-25ls %-25ls\n", local.c_str(), global.c_str());
    }
    KaHostPrintf(L".\n");
}

void KavStart()
{
    KaVemoAutoCad& controller = KaVemoAutoCad::Instance();
    controller.Reconnect();
    // The message depends on the state after the attempt, so this check has to follow Reconnect.
    if (!controller.IsConnected())
        controller.SayMainProgramUnreachable();
}

void KavExportCooToAcad() { KaVemoAutoCad::Instance().RequestCoordList(); }

void KavExportBlocksToKaVemo() { KaVemoAutoCad::Instance().ExportBlocks(); }

void KavSetUCS() { KaVemoAutoCad::Instance().RequestCurrentPlane(); }

void KavGetPoint()
{
    const std::wstring prompt = KaVemoPluginString(kStrPromptSelectPoint);
    // Each pick is sent before the next prompt, so ending the prompt does not take back points
    // already sent.
    for (;;) {
        AcGePoint3d point;
        if (!KaGetPointPrompt(prompt, point, nullptr, true))
            return;
        KaVemoAutoCad::Instance().SendPickedPoint(point.x, point.y, point.z);
        KaHostPrintf(L"WCS: %.3f %.3f %.3f\n", point.x, point.y, point.z);
    }
}

void KavSetPointNbr()
{
    KasoPointTransferReactor::ClearPending();
    KaVemoAutoCad::Instance().EditPointNumberFormat();
}

void KavemoTest1() { KavDumpModelSpaceHandles(); }

void KavemoTest2() {}

void KavemoMarker() {}

void KavStamp() { KavStampCommand(1); }
void KavStamp2() { KavStampCommand(2); }
void KavStamp3() { KavStampCommand(3); }
void KavDrawDoor() { KavDrawDoorCommand(); }
void KavDrawWindow() { KavDrawWindowCommand(); }
void KavDrawRoom() { KavDrawRoomCommand(); }
void KavDrawRoomLine() { KavDrawRoomLineCommand(); }

int KavGetStation()
{
    const std::optional<KaPoint> station = KaVemoAutoCad::Instance().GetStationPoint();
    // A missing station is a regular nil result for the LISP caller, hence RTNORM and not an error
    // status.
    if (!station) {
        acedRetNil();
        return RTNORM;
    }
    const ads_point result = {station->x, station->y, station->z};
    acedRetPoint(result);
    return RTNORM;
}
