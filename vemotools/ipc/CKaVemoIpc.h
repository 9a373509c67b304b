#pragma once
// The main program's endpoint: listens for the CAD plug-in, hands its requests, points, point lists and
// reflector heights to the bound Links, and sends points, point lists, planes, stations and reflector heights.
// The user interface's event loop watches GetDescriptor and calls DispatchReady when it is readable. One thread
// uses it; a send returns after the plug-in handled the message, and what the plug-in sent meanwhile has been
// delivered by then. A plug-in that does not handle a message within the time-out is dropped, so that the
// window thread goes on; a plug-in that connects next is served as soon as the event loop turns.

#include "core/objects/Link.h"
#include "vemotools/VemoToolsExport.h"
#include "vemotools/ipc/KaIpcDelivery.h"
#include "vemotools/ipc/KaIpcEndpoint.h"
#include "vemotools/ipc/KaIpcListener.h"

#include <chrono>
#include <functional>
#include <memory>

class CVemoStandpunkt;

class VEMOTOOLS_API CKaVemoIpc {
public:
    // Listens at socketPath; null names the user's standard socket.
    explicit CKaVemoIpc(const wchar_t* socketPath);
    ~CKaVemoIpc();
    CKaVemoIpc(const CKaVemoIpc&) = delete;
    CKaVemoIpc& operator=(const CKaVemoIpc&) = delete;

    // Listening, or why not (another main program of this user listens already).
    KaIpcListener::Status GetListenStatus() const { return m_listener.GetStatus(); }
    bool IsConnected() const { return m_endpoint.Channel().IsConnected(); }

    // Readable while a plug-in connects or something has arrived; the same descriptor for the endpoint's life.
    int GetDescriptor() const { return m_endpoint.Descriptor(); }
    // Takes a plug-in that connects (it replaces the one before) and handles what has arrived, without
    // waiting; a call when nothing has is harmless.
    void DispatchReady();

    // How long a send waits for the plug-in to handle its message (KaIpcChannel::kDefaultTimeout unless set).
    void SetTimeout(std::chrono::milliseconds timeout) { m_endpoint.Channel().SetTimeout(timeout); }
    KaIpcSendResult GetLastSendResult() const { return m_endpoint.GetLastSendResult(); }
    // Called when a send dropped the plug-in because it did not take or handle the message in time; it runs on
    // the sending thread, possibly while a message of that plug-in is being handled.
    using DropHook = std::function<void()>;
    void SetDropHook(DropHook hook) { m_dropHook = std::move(hook); }

    // Each binds the Link called (with the endpoint as argument) when that message arrives, and returns the
    // Link it replaces. A reflector height is acknowledged as handled only when its Link returns KaVemoDone.
    Link SetReqCoordListLink(const Link& link);
    Link SetReqCurrentPlaneLink(const Link& link);
    Link SetReqStationPointLink(const Link& link);
    Link SetReqMeasureAllLink(const Link& link);
    Link SetRecReflHeightLink(const Link& link);
    Link SetRcvCoordLink(const Link& link);
    Link SetRcvCoordListLink(const Link& link);

    // The point or point list being delivered, for the Link's call only; null otherwise.
    KaPoint* GetReceivedCoord();
    KaPointList* GetReceivedCoordList();
    // The last reflector height received, metres; 0 before any.
    double GetReceivedReflHeight() const { return m_reflHeight; }

    // Senders: true when the plug-in handled the message. A plug-in that has connected meanwhile is taken first,
    // so that it gets the message. A station goes as x, y, z and instrument height.
    bool SendMessageW(const KaPoint& point);
    bool SendMessageW(const KaPointList& list);
    bool SendMessageW(const KaPlane& plane);
    bool SendMessageW(const CVemoStandpunkt& station);
    bool SendReflHeight(double height);

private:
    enum LinkIndex { ReqCoordList, ReqCurrentPlane, ReqStationPoint, ReqMeasureAll, RecReflHeight, RcvCoord, RcvCoordList, LinkCount };

    bool Receive(std::uint32_t id, std::span<const unsigned char> payload);
    // Takes the plug-ins waiting to connect; the last one replaces the connection before.
    void TakeWaitingPlugIn();
    bool Send(std::uint32_t id, std::span<const unsigned char> payload);
    bool Send(std::uint32_t id, const std::optional<std::vector<unsigned char>>& payload);
    // Tells the drop hook when the last send dropped the plug-in; returns delivered.
    bool Sent(bool delivered);
    Link Replace(LinkIndex index, const Link& link);

    KaIpcListener m_listener;
    KaIpcEndpoint m_endpoint;
    std::array<Link, LinkCount> m_links;
    KaIpcDelivery* m_delivery = nullptr;
    double m_reflHeight = 0;
    DropHook m_dropHook;
};
