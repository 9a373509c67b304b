/*
 * Translates between typed calls and raw messages for the plug-in. Outgoing calls encode their
 * payload, if they have one, and end in the base's Send. An incoming message enters at
 * ReceiveData, is decoded into a local delivery that m_delivery makes visible, and goes through a
 * receive operation and CallLink to the bound Link, which reads it with the GetRec accessors. The
 * delivery lives on the stack, so a handler must copy what it wants to keep.
 */
#include "vemotools/ipc/KasoIpcComm.h"

#include "core/logging/KaDebugOutput.h"
#include "platform/Registry.h"
#include "vemotools/ipc/KaIpcCodec.h"
#include "vemotools/ipc/KaIpcMessageId.h"
#include "vemotools/ipc/KaPosixSpawner.h"

#include <utility>

namespace {

// The main program's file from the folder the registry names; empty when none is named or the folder is not
// an absolute path (it would be taken from wherever the host runs).
std::optional<std::string> MainProgramPath()
{
    std::optional<std::string> folder =
        kaplat::Registry::GetText(KasoIpcComm::kProgramPathKey, KasoIpcComm::kProgramPathValue);
    if (!folder || folder->empty() || folder->front() != '/') {
        dbgprintf("IPC: no absolute program folder in \"%s\"\n", KasoIpcComm::kProgramPathValue);
        return std::nullopt;
    }
    // Trailing separators of either kind are dropped, but a lone "/" stays: "/opt/x//" becomes
    // "/opt/x" and the result is "/opt/x/KaVemo".
    while (folder->size() > 1 && (folder->back() == '/' || folder->back() == '\\'))
        folder->pop_back();
    return *folder + "/" + KasoIpcComm::kProgramName;
}

// Copies the member of a delivery; false when there is none.
template <class T>
bool CopyFrom(const KaIpcDelivery* delivery, T KaIpcDelivery::*member, T& target)
{
    // Without a delivery the caller's target keeps its old value.
    if (!delivery)
        return false;
    target = delivery->*member;
    return true;
}

} // namespace

KasoIpcComm::KasoIpcComm(eChannelMode mode, const wchar_t* socketPath)
    : KasoIPC(socketPath)
    , m_spawner(std::make_unique<KaPosixSpawner>())
{
    // The result is dropped on purpose: when the main program is not there yet, the endpoint still
    // counts as open and the first send tries again.
    if (mode != KasoChannelClosed)
        Open(mode);
}

KasoIpcComm::~KasoIpcComm() = default;

bool KasoIpcComm::Open(eChannelMode mode)
{
    if (mode != KasoChannelClient) {
        Terminate();
        return false;
    }
    return KasoIPC::Open() == KaIpcConnector::Status::Connected;
}

// The checked access throws std::out_of_range for an index outside the array, KasoLinkCount
// included.
Link KasoIpcComm::SetLink(KasoIpcLink which, const Link& link) { return std::exchange(m_links.at(which), link); }

bool KasoIpcComm::SendMessageW(unsigned int id, const void* data, std::size_t size)
{
    // Null data is accepted only with size 0, which is how the requests without a payload are
    // sent.
    if (!data && size > 0)
        return false;
    return Send(id, std::span(static_cast<const unsigned char*>(data), size));
}

bool KasoIpcComm::SendMessageW(const KaPoint& point) { return Send(KaIpcPoint, KaIpcCodec::Encode(point)); }

bool KasoIpcComm::SendMessageW(const KaPointList& list) { return Send(KaIpcPointList, KaIpcCodec::Encode(list)); }

bool KasoIpcComm::SendMessageRequestKaPointList() { return SendMessageW(KaIpcRequestPointList, nullptr, 0); }

bool KasoIpcComm::SendMessageRequestCurrentPlane() { return SendMessageW(KaIpcRequestCurrentPlane, nullptr, 0); }

bool KasoIpcComm::SendMessageRequestStationPoint() { return SendMessageW(KaIpcRequestStationPoint, nullptr, 0); }

bool KasoIpcComm::SendMessageMeasureALL() { return SendMessageW(KaIpcMeasureAll, nullptr, 0); }

bool KasoIpcComm::SendMessageReflektorHeight(double height)
{
    const KaIpcCodec::Bytes payload = KaIpcCodec::EncodeReflHeight(height);
    return SendMessageW(KaIpcReflHeight, payload.data(), payload.size());
}

const KaIpcDelivery* KasoIpcComm::Delivering(std::uint32_t id) const
{
    // Guards the accessors: while a point is being delivered, asking for KaIpcPlane gives null.
    return m_delivery && m_delivery->id == id ? m_delivery : nullptr;
}

bool KasoIpcComm::GetRecKaPoint(KaPoint& point) const
{
    return CopyFrom(Delivering(KaIpcPoint), &KaIpcDelivery::point, point);
}

bool KasoIpcComm::GetRecKaCoordList(KaPointList& list) const
{
    const KaIpcDelivery* delivery = Delivering(KaIpcPointList);
    if (!delivery)
        return false;
    // The caller's list is emptied only once a matching delivery is certain, so a failed call
    // leaves its points alone.
    list.Destroy();
    delivery->list.CopyTo(&list);
    return true;
}

bool KasoIpcComm::GetRecPlane(KaPlane& plane) const
{
    return CopyFrom(Delivering(KaIpcPlane), &KaIpcDelivery::plane, plane);
}

bool KasoIpcComm::GetRecStationPoint(KaVemoIpcStationPoint& station) const
{
    return CopyFrom(Delivering(KaIpcStation), &KaIpcDelivery::station, station);
}

// Uses Connect and not Open, so the attempt does not change whether later sends may reconnect.
// Connected and Failed both stop here; only NoListener goes on to a start. A connection made by
// the attempt is kept.
bool KasoIpcComm::StartKasoServerApplication()
{
    // A main program that listens is running, whether or not it answered the last send.
    if (Connect() != KaIpcConnector::Status::NoListener)
        return false;
    const KaClock::TimePoint now = KaClock::Now();
    // The limit is strict: a start 4 seconds ago blocks another one, while one exactly 10 seconds
    // ago no longer does.
    if (m_lastStart && now - *m_lastStart < kStartInterval) {
        dbgprintf("IPC: the main program was started a moment ago\n");
        return false;
    }
    const std::optional<std::string> program = MainProgramPath();
    if (!program || !m_spawner || !m_spawner->Spawn(*program, {}))
        return false;
    // Noted only after a successful start, so a missing folder entry or a failed spawn can be
    // retried at once.
    m_lastStart = now;
    return true;
}

std::unique_ptr<KaProgramSpawner> KasoIpcComm::SetSpawner(std::unique_ptr<KaProgramSpawner> spawner)
{
    // A null spawner may be set; StartKasoServerApplication then returns false where it would have
    // started the program.
    return std::exchange(m_spawner, std::move(spawner));
}

bool KasoIpcComm::ReceiveData(pid_t sender, const void* data, std::size_t size, std::uint32_t id)
{
    if (!data && size > 0)
        return false;
    KaIpcDelivery delivery(sender, id, std::span(static_cast<const unsigned char*>(data), size));
    // Decoding comes before any member is changed, so a refused payload leaves the stored height
    // and the current delivery as they were.
    if (!delivery.Decode())
        return false;
    // The height is copied into the endpoint because it stays readable after the delivery ends; it
    // is stored before the handler runs, so the handler already sees the new value.
    if (id == KaIpcReflHeight)
        m_reflHeight = delivery.reflHeight;

    // Makes the local delivery the one the accessors read. Being declared after it, the scope is
    // destroyed first. A handler may send, which can run another ReceiveData inside this one.
    const KaIpcDeliveryScope<const KaIpcDelivery> scope(m_delivery, delivery);

    // The int results of the operations are not used: a known, decodable message counts as handled
    // even when its Link is unbound or reports failure.
    switch (id) {
    case KaIpcString:
        ReceivedString();
        break;
    case KaIpcPoint:
        ReceivedKaCoord();
        break;
    case KaIpcPointList:
        ReceivedKaCoordList();
        break;
    case KaIpcPlane:
        ReceivedPlane();
        break;
    case KaIpcStation:
        ReceivedStationPoint();
        break;
    case KaIpcRequestPointList:
        ReceivedRequestKaCoordList();
        break;
    case KaIpcRequestCurrentPlane:
        ReceivedRequestCurrentPlane();
        break;
    case KaIpcRequestStationPoint:
        ReceivedRequestStationPoint();
        break;
    case KaIpcMeasureAll:
        ReceivedRequestMeasureALL();
        break;
    case KaIpcReflHeight:
        ReceivedReflHeight();
        break;
    default:
        return false;
    }
    return true;
}

int KasoIpcComm::CallLink(KasoIpcLink which)
{
    // Copied, so that a handler that binds another Link meanwhile does not pull this one from under the call.
    const Link link = m_links.at(which);
    // The handler gets a KasoIpcComm pointer, also when the object is of a derived class.
    return link.Call(this);
}

int KasoIpcComm::ReceivedString() { return CallLink(KasoLinkString); }
int KasoIpcComm::ReceivedKaCoord() { return CallLink(KasoLinkCoord); }
int KasoIpcComm::ReceivedKaCoordList() { return CallLink(KasoLinkCoordList); }
int KasoIpcComm::ReceivedPlane() { return CallLink(KasoLinkPlane); }
int KasoIpcComm::ReceivedStationPoint() { return CallLink(KasoLinkStationPoint); }
int KasoIpcComm::ReceivedRequestKaCoordList() { return CallLink(KasoLinkRequestCoordList); }
int KasoIpcComm::ReceivedRequestCurrentPlane() { return CallLink(KasoLinkRequestCurrentPlane); }
int KasoIpcComm::ReceivedRequestStationPoint() { return CallLink(KasoLinkRequestStationPoint); }
int KasoIpcComm::ReceivedRequestMeasureALL() { return CallLink(KasoLinkRequestMeasureAll); }
int KasoIpcComm::ReceivedReflHeight() { return CallLink(KasoLinkReflHeight); }
