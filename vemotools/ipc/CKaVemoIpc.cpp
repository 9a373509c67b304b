/*
 * Connects the main program's Links with one plug-in connection. Incoming messages run from
 * DispatchReady through the endpoint's channel into Receive, which decodes them and calls the Link
 * bound to their id. During that call m_delivery points to the decoded message; the getters read
 * it, and Send takes it as the sign that a message is being handled. Outgoing messages are encoded
 * by the SendMessageW overloads and SendReflHeight, pass through Send and end in Sent, which
 * reports a dropped plug-in.
 */
#include "vemotools/ipc/CKaVemoIpc.h"
#include "vemotools/ipc/KaVemoResult.h"

#include "core/util/KaTextCodec.h"
#include "vemotools/CVemoStandpunkt.h"
#include "vemotools/ipc/KaIpcCodec.h"
#include "vemotools/ipc/KaIpcMessageId.h"
#include "vemotools/ipc/KaIpcSocketPath.h"

#include <utility>

CKaVemoIpc::CKaVemoIpc(const wchar_t* socketPath)
    : m_listener(socketPath ? wstring2string(socketPath) : KaIpcSocketPath::Default())
    , m_endpoint([this](std::uint32_t id, std::span<const unsigned char> payload) { return Receive(id, payload); })
{
    // The listening socket joins the ready set of the endpoint, so that its one descriptor also
    // wakes the event loop for a plug-in that wants to connect.
    if (m_listener.GetStatus() == KaIpcListener::Status::Listening)
        m_endpoint.ReadySet().Add(m_listener.Descriptor());
}

CKaVemoIpc::~CKaVemoIpc()
{
    // Closed here, while m_links and m_dropHook still exist: they are declared after m_endpoint
    // and so are destroyed before it.
    m_endpoint.Channel().Close();
    m_endpoint.ReadySet().Remove(m_listener.Descriptor());
}

void CKaVemoIpc::DispatchReady()
{
    // Connections come first: a new plug-in ends the old connection with whatever is unread on it,
    // and what the new one has already sent is handled in this same call.
    TakeWaitingPlugIn();
    m_endpoint.Channel().DispatchReady();
}

void CKaVemoIpc::TakeWaitingPlugIn()
{
    for (;;) {
        KaIpcListener::Accepted accepted = m_listener.Accept();
        if (!accepted.socket.IsOpen())
            break;
        m_endpoint.Channel().Attach(std::move(accepted.socket), accepted.peer.process);
    }
}

bool CKaVemoIpc::Send(std::uint32_t id, std::span<const unsigned char> payload)
{
    // A plug-in that connected since the event loop last looked would miss this message. An answer sent while a
    // message is handled stays on the connection it answers.
    if (!m_delivery)
        TakeWaitingPlugIn();
    return Sent(m_endpoint.Send(id, payload));
}

bool CKaVemoIpc::Send(std::uint32_t id, const std::optional<std::vector<unsigned char>>& payload)
{
    if (!m_delivery)
        TakeWaitingPlugIn();
    return Sent(m_endpoint.Send(id, payload));
}

bool CKaVemoIpc::Sent(bool delivered)
{
    // Only a time-out calls the hook; a refusal or a lost peer shows in the result alone. The
    // result to return is a parameter, so a hook that sends something itself does not change it.
    if (m_endpoint.GetLastSendResult() == KaIpcSendResult::TimedOut && m_dropHook)
        m_dropHook();
    return delivered;
}

// The old Link goes back to the caller, who can bind it again later.
Link CKaVemoIpc::Replace(LinkIndex index, const Link& link) { return std::exchange(m_links[index], link); }

Link CKaVemoIpc::SetReqCoordListLink(const Link& link) { return Replace(ReqCoordList, link); }
Link CKaVemoIpc::SetReqCurrentPlaneLink(const Link& link) { return Replace(ReqCurrentPlane, link); }
Link CKaVemoIpc::SetReqStationPointLink(const Link& link) { return Replace(ReqStationPoint, link); }
Link CKaVemoIpc::SetReqMeasureAllLink(const Link& link) { return Replace(ReqMeasureAll, link); }
Link CKaVemoIpc::SetRecReflHeightLink(const Link& link) { return Replace(RecReflHeight, link); }
Link CKaVemoIpc::SetRcvCoordLink(const Link& link) { return Replace(RcvCoord, link); }
Link CKaVemoIpc::SetRcvCoordListLink(const Link& link) { return Replace(RcvCoordList, link); }

KaPoint* CKaVemoIpc::GetReceivedCoord()
{
    // The pointer leads into the delivery object on Receive's stack, so a handler that needs the
    // point longer must copy it.
    return m_delivery && m_delivery->id == KaIpcPoint ? &m_delivery->point : nullptr;
}

KaPointList* CKaVemoIpc::GetReceivedCoordList()
{
    return m_delivery && m_delivery->id == KaIpcPointList ? &m_delivery->list : nullptr;
}

bool CKaVemoIpc::SendMessageW(const KaPoint& point) { return Send(KaIpcPoint, KaIpcCodec::Encode(point)); }

bool CKaVemoIpc::SendMessageW(const KaPointList& list) { return Send(KaIpcPointList, KaIpcCodec::Encode(list)); }

bool CKaVemoIpc::SendMessageW(const KaPlane& plane) { return Send(KaIpcPlane, KaIpcCodec::Encode(plane)); }

bool CKaVemoIpc::SendMessageW(const CVemoStandpunkt& station)
{
    const KaVemoIpcStationPoint record{station.GetX(), station.GetY(), station.GetZ(), station.GetInstrumentHeight()};
    const KaIpcCodec::Bytes payload = KaIpcCodec::Encode(record);
    // Made a span explicitly, because a byte vector would convert to the parameter of either Send
    // overload. The span owns nothing, so payload must live until Send returns.
    return Send(KaIpcStation, std::span<const unsigned char>(payload));
}

bool CKaVemoIpc::SendReflHeight(double height)
{
    const KaIpcCodec::Bytes payload = KaIpcCodec::EncodeReflHeight(height);
    return Send(KaIpcReflHeight, std::span<const unsigned char>(payload));
}

bool CKaVemoIpc::Receive(std::uint32_t id, std::span<const unsigned char> payload)
{
    LinkIndex link;
    switch (id) {
    case KaIpcPoint:
        link = RcvCoord;
        break;
    case KaIpcPointList:
        link = RcvCoordList;
        break;
    case KaIpcRequestPointList:
        link = ReqCoordList;
        break;
    case KaIpcRequestCurrentPlane:
        link = ReqCurrentPlane;
        break;
    case KaIpcRequestStationPoint:
        link = ReqStationPoint;
        break;
    case KaIpcMeasureAll:
        link = ReqMeasureAll;
        break;
    case KaIpcReflHeight:
        link = RecReflHeight;
        break;
    // Planes and stations are only sent from this side, so their ids end here too and are refused.
    default:
        return false;
    }
    KaIpcDelivery delivery(m_endpoint.Channel().Peer(), id, payload);
    // Decoded before anything is changed: a payload that fails reaches no Link and leaves
    // m_reflHeight as it was.
    if (!delivery.Decode())
        return false;
    // Stored before the call, so that the Link can read it with GetReceivedReflHeight.
    if (id == KaIpcReflHeight)
        m_reflHeight = delivery.reflHeight;
    const KaIpcDeliveryScope scope(m_delivery, delivery);
    // Copied, so that a handler that binds another Link meanwhile does not pull this one from under the call.
    const Link call = m_links[link];
    const std::int32_t result = call.Call(this);
    // A reflector height is handled only when the main program took it (it checks it like a typed one).
    return id != KaIpcReflHeight || result == KaVemoDone;
}
