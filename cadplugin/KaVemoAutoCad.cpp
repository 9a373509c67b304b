/*
 * Carries points, block positions, planes, the station and reflector heights between the drawing
 * and the main program. The constructor binds one handler to each kind of incoming message; a
 * handler reads the payload from the endpoint, refuses values out of range and then types, draws,
 * stores or shows the rest. Handlers can run inside a send as well as from the host's watch, so a
 * request prepares the members it shares with its handler before it sends: m_selectedOnly for a
 * point list, the two flags for the station. The watch is set up by the first Reconnect.
 */
#include "cadplugin/KaVemoAutoCad.h"

#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecordIterator.h"
#include "cadhost/AcDbOpen.h"
#include "cadhost/AcedFunctions.h"
#include "cadplugin/AcDbConnector.h"
#include "cadplugin/AcDbDlgCadPunktnummerBridge.h"
#include "cadplugin/AcDbLayers.h"
#include "cadplugin/AcDbUcs.h"
#include "cadplugin/KaDrawPointList.h"
#include "cadplugin/KaHostGuard.h"
#include "cadplugin/KaHostInput.h"
#include "cadplugin/KaHostPrintf.h"
#include "cadplugin/KaReceivedValues.h"
#include "cadplugin/KaVemoPluginStrings.h"
#include "vemotools/ipc/KaVemoResult.h"
#include "cadplugin/KasoPointTransferReactor.h"
#include "core/logging/KaDebugOutput.h"
#include "core/util/KaNumberText.h"

#include <cassert>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

KaVemoAutoCad*& InstalledPlugin()
{
    static KaVemoAutoCad* controller = nullptr;
    return controller;
}

// The endpoint hands itself to a handler as void*, so the cast holds only for a Link called by a
// KasoIpcComm.
KasoIpcComm& Ipc(void* endpoint) { return *static_cast<KasoIpcComm*>(endpoint); }

// Flag-word bit of a point that stands for a block reference.
constexpr int kFlagBlockPoint = 4;
// Below this height (metres) a typed point has two coordinates.
constexpr double kFlatPoint = 1e-10;
// The numbers of refused points that a message lists.
constexpr std::size_t kRefusedNumbersShown = 10;

// Resets a flag when the scope ends, also by an exception.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    // Sets false, not the value before, so two scopes on one flag must not be nested.
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

KaVemoAutoCad::KaVemoAutoCad(const wchar_t* socketPath) : m_ipc(KasoChannelClosed, socketPath)
{
    dbgprintf("KaVemoAutoCad this %p\n", static_cast<void*>(this));
    // The endpoint stays closed until Reconnect, so no message can arrive before its Link is
    // bound.
    m_ipc.SetLink(KasoLinkCoord, Link(this, &KaVemoAutoCad::OnReceivedCoord));
    m_ipc.SetLink(KasoLinkCoordList, Link(this, &KaVemoAutoCad::OnReceivedCoordList));
    m_ipc.SetLink(KasoLinkPlane, Link(this, &KaVemoAutoCad::OnReceivedPlane));
    m_ipc.SetLink(KasoLinkStationPoint, Link(this, &KaVemoAutoCad::OnReceivedStationPoint));
    m_ipc.SetLink(KasoLinkReflHeight, Link(this, &KaVemoAutoCad::OnReceivedReflHeight));
    m_stamps.LoadFromRegistry();
}

KaVemoAutoCad::~KaVemoAutoCad()
{
    if (!m_stamps.SaveToRegistry())
        dbgprintf("KaVemoAutoCad: the stamp database could not be saved\n");
    // The watch's callback captures this and uses the endpoint, so it is removed before the
    // endpoint is closed.
    if (m_watch)
        cadhost::UnwatchFd(m_watch);
    m_ipc.Terminate();
    if (InstalledPlugin() == this)
        InstalledPlugin() = nullptr;
}

KaVemoAutoCad& KaVemoAutoCad::Instance()
{
    assert(InstalledPlugin() && "no controller installed");
    return *InstalledPlugin();
}

bool KaVemoAutoCad::HasInstance() { return InstalledPlugin() != nullptr; }

KaVemoAutoCad* KaVemoAutoCad::SetInstance(KaVemoAutoCad* controller)
{
    KaVemoAutoCad* before = InstalledPlugin();
    InstalledPlugin() = controller;
    return before;
}

void KaVemoAutoCad::Watch()
{
    // One watch is kept until the destructor; a further Reconnect finds m_watch set and adds none.
    if (!m_watch)
        m_watch = cadhost::WatchFd(m_ipc.GetDescriptor(), [this] { KaHostGuard([this] { m_ipc.DispatchReady(); }); });
}

int KaVemoAutoCad::Reconnect()
{
    m_ipc.Terminate();
    m_ipc.Open(KasoChannelClient);
    Watch();
    return KaVemoDone;
}

void KaVemoAutoCad::SayMainProgramUnreachable() const
{
    // Any result but NoPeer counts as running without an answer. The result is that of the
    // endpoint's last send, so another send in between would change the reason given.
    const bool running = m_ipc.GetLastSendResult() != KaIpcSendResult::NoPeer;
    KaHostPrintf(L"%ls", KaVemoPluginString(running ? kStrMainNoAnswer : kStrMainNotRunning).c_str());
}

int KaVemoAutoCad::MeasureAll()
{
    if (!m_ipc.SendMessageMeasureALL())
        SayMainProgramUnreachable();
    return KaVemoDone;
}

int KaVemoAutoCad::InjectCommandText(const std::wstring& text) { return KaInjectCommandLine(text); }

int KaVemoAutoCad::SendPickedPoint(double x, double y, double z)
{
    if (m_ipc.SendMessageW(KaPoint(0, x, y, z, 0)))
        return KaVemoDone;
    // The point is not kept for later: even when the main program is started now, the caller gets
    // a failure and has to send the point again.
    m_ipc.StartKasoServerApplication();
    return KaVemoFailed;
}

int KaVemoAutoCad::ExportBlocks()
{
    KaPointList points;
    {
        // Model space is closed before the send, whose answers may draw into it.
        AcDbConnector connector;
        AcDbBlockTableRecordIterator* iterator = nullptr;
        if (connector.IsOpen() && connector.GetBlockTableRecord()->newIterator(iterator, true, true) == Acad::eOk) {
            const std::unique_ptr<AcDbBlockTableRecordIterator> owned(iterator);
            // Each object opened in the loop is closed in the same pass; an entity that could not
            // be opened is skipped, and step still runs after continue.
            for (; !iterator->done(); iterator->step()) {
                AcDbEntity* entity = nullptr;
                if (iterator->getEntity(entity, AcDb::kForRead) != Acad::eOk)
                    continue;
                if (const AcDbBlockReference* reference = AcDbBlockReference::cast(entity)) {
                    const AcGePoint3d position = reference->position();
                    AcDbBlockTableRecord* block = nullptr;
                    if (acdbOpenObject(block, reference->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
                        // References to a layout's block record are left out. Each other reference
                        // gives its own point, so a block inserted three times gives three points
                        // of the same name.
                        if (!block->isLayout()) {
                            KaHostPrintf(L"\nExport: %ls, %.3f %.3f %.3f", block->name().c_str(), position.x,
                                         position.y, position.z);
                            KaPoint* point = points.Add(new KaPoint(0, position.x, position.y, position.z, 7));
                            point->SetFlag(kFlagBlockPoint);
                            point->SetName(block->name());
                        }
                        block->close();
                    }
                }
                entity->close();
            }
        }
    }
    if (!m_ipc.SendMessageW(points))
        SayMainProgramUnreachable();
    return KaVemoDone;
}

int KaVemoAutoCad::RequestCoordList()
{
    int index = 0;
    if (KaPromptKeyword(index, KaVemoPluginString(kStrPromptCooTransfer), KaVemoPluginString(kStrKeywordsCooTransfer))) {
        // Set before the request, because the answer may be drawn inside it. Index 1 means
        // selected points only; a cancelled prompt leaves the earlier choice.
        m_selectedOnly = index == 1;
        if (!m_ipc.SendMessageRequestKaPointList())
            SayMainProgramUnreachable();
    }
    return KaVemoDone;
}

int KaVemoAutoCad::RequestCurrentPlane()
{
    if (!m_ipc.SendMessageRequestCurrentPlane())
        SayMainProgramUnreachable();
    return KaVemoDone;
}

std::optional<KaPoint> KaVemoAutoCad::GetStationPoint()
{
    // Cleared before the request, because its answer is handled before the send returns. m_station
    // may still hold an older position, so only m_stationArrived tells that this answer brought
    // one.
    m_stationArrived = false;
    m_stationRefused = false;
    const bool delivered = m_ipc.SendMessageRequestStationPoint();
    if (delivered && m_stationArrived)
        return KaPoint(0, m_station.x, m_station.y, m_station.z, 0);
    if (!delivered)
        SayMainProgramUnreachable();
    // A station refused has been told already.
    if (!m_stationRefused)
        KaHostPrintf(L"%ls", KaVemoPluginString(kStrNoStation).c_str());
    return std::nullopt;
}

bool KaVemoAutoCad::SendReflHeight(double metres)
{
    // A box that shows a received height may report it as typed; this keeps it from going back to
    // its sender.
    if (m_showingReflHeight)
        return false;
    return m_ipc.SendMessageReflektorHeight(metres);
}

std::int32_t KaVemoAutoCad::OnReceivedCoord(void* endpoint)
{
    KaPoint point;
    if (!Ipc(endpoint).GetRecKaPoint(point))
        return KaVemoFailed;
    // This copy may be changed to user coordinates below; point keeps the world coordinates for
    // the drawing and the pending list.
    AcGePoint3d typed(point.x, point.y, point.z);
    if (!KaIsCoordinateInRange(typed)) {
        KaHostPrintf(L"%ls", KaVemoPluginMessage(kStrRefusedPoint, {std::to_wstring(point.GetId()),
                                                                    KaCoordinatesText(typed)})
                                 .c_str());
        return KaVemoFailed;
    }
    if (!KaHostCommandActive()) {
        // No command takes it: the point goes into the drawing as the points of a list do.
        KaPointList single;
        single.Add(new KaPoint(point));
        return KaDrawPointList(&single, m_stamps, false) == 1 ? KaVemoDone : KaVemoFailed;
    }
    if (m_wcsToUcs)
        KaWcsToUcs(typed);
    if (m_stamps.IsActive())
        KasoPointTransferReactor::AddPending(point);
    // The flat test comes after the change to user coordinates, whose height is the one typed. A
    // point 1.5, 2, 0 gives "1.500000,2.000000 ", and with a height of 0.25
    // "1.500000,2.000000,0.250000 "; the blank at the end enters it as the Enter key would.
    const std::wstring text = std::fabs(typed.z) < kFlatPoint ? StringPrintfC(L"%f,%f ", typed.x, typed.y)
                                                              : StringPrintfC(L"%f,%f,%f ", typed.x, typed.y, typed.z);
    InjectCommandText(text);
    return KaVemoDone;
}

std::int32_t KaVemoAutoCad::OnReceivedCoordList(void* endpoint)
{
    KaPointList list;
    if (Ipc(endpoint).GetRecKaCoordList(list)) {
        // Points out of range are told together, by number, and the others drawn.
        KaPointList drawable;
        std::size_t refused = 0;
        std::wstring numbers;
        for (const KaPoint* point = list.First(); point; point = point->NextConst()) {
            if (KaIsCoordinateInRange(AcGePoint3d(point->x, point->y, point->z))) {
                drawable.Add(new KaPoint(*point));
                continue;
            }
            // Counts every refused point but writes only the first ten numbers: with 12 refused
            // the message gets the count 12, ten numbers and ", ...".
            if (++refused <= kRefusedNumbersShown)
                numbers += (numbers.empty() ? L"" : L", ") + std::to_wstring(point->GetId());
        }
        if (refused > kRefusedNumbersShown)
            numbers += L", ...";
        if (refused)
            KaHostPrintf(L"%ls", KaVemoPluginMessage(refused == 1 ? kStrRefusedOneOfPoints : kStrRefusedPoints,
                                                     {std::to_wstring(refused), numbers})
                                     .c_str());
        // m_selectedOnly still holds the answer to the last prompt, also for a list that comes
        // without a new request.
        const std::size_t drawn = KaDrawPointList(&drawable, m_stamps, m_selectedOnly);
        KaHostPrintf(L"\n%zu\n", drawn);
    }
    return KaVemoDone;
}

std::int32_t KaVemoAutoCad::OnReceivedPlane(void* endpoint)
{
    KaPlane plane;
    if (!Ipc(endpoint).GetRecPlane(plane))
        return KaVemoFailed;
    // Tested before the UCS is touched, so a refused plane leaves the current one in place.
    if (!KaIsPlaneUsable(plane)) {
        KaHostPrintf(L"%ls", KaVemoPluginString(kStrRefusedPlane).c_str());
        return KaVemoFailed;
    }
    if (!AcDbSetUcsFromPlane(&plane))
        return KaVemoFailed;
    KaHostPrintf(L"UCS set\n");
    return KaVemoDone;
}

std::int32_t KaVemoAutoCad::OnReceivedStationPoint(void* endpoint)
{
    KaVemoIpcStationPoint station;
    if (!Ipc(endpoint).GetRecStationPoint(station))
        return KaVemoFailed;
    const AcGePoint3d position(station.x, station.y, station.z);
    if (!KaIsCoordinateInRange(position)) {
        // m_station and m_stationArrived stay as they are; this flag keeps GetStationPoint from
        // adding a second message.
        m_stationRefused = true;
        KaHostPrintf(L"%ls", KaVemoPluginMessage(kStrRefusedStation, {KaCoordinatesText(position)}).c_str());
        return KaVemoFailed;
    }
    m_station = station;
    m_stationArrived = true;
    return KaVemoDone;
}

std::int32_t KaVemoAutoCad::OnReceivedReflHeight(void* endpoint)
{
    const double metres = Ipc(endpoint).GetRecReflHeight();
    if (!KaIsReflHeightInRange(metres)) {
        KaHostPrintf(L"%ls", KaVemoPluginMessage(kStrRefusedReflHeight, {StringPrintfShown(L"%g", metres)}).c_str());
        return KaVemoFailed;
    }
    // The view writes the height box, and a change event raised by that ends in SendReflHeight,
    // which sends nothing while the flag is set. The scope clears it even when the view throws.
    const FlagScope showing(m_showingReflHeight);
    if (m_reflHeightView)
        m_reflHeightView(metres);
    return KaVemoDone;
}

void KaVemoAutoCad::EditPointNumberFormat()
{
    std::vector<std::wstring> layers;
    AcDbCollectLayerNames(layers);
    AcDbDlgCadPunktnummerBridge dialog;
    if (dialog.Go(m_stamps, layers))
        FillStampCombo();
}

void KaVemoAutoCad::FillStampCombo()
{
    // The view is empty before a ribbon builder exists and after it is gone; a panel built later
    // fills its list itself.
    if (m_stampListView)
        m_stampListView(m_stamps);
}
