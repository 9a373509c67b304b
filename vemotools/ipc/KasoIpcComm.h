#pragma once
// The CAD plug-in's endpoint: sends picked points, block points, requests, the measure trigger and the reflector
// height to the main program, and hands what the main program sends to the bound Links, each called with the
// endpoint as argument while the payload accessors deliver that message. It also starts the main program.
// One thread (the host's) uses it; a send returns after the main program handled the message, and the answers
// the main program sent meanwhile have been delivered by then.

#include "core/objects/Link.h"
#include "core/util/KaClock.h"
#include "vemotools/VemoToolsExport.h"
#include "vemotools/ipc/KaIpcDelivery.h"
#include "vemotools/ipc/KaProgramSpawner.h"
#include "vemotools/ipc/KaVemoIpcStationPoint.h"
#include "vemotools/ipc/KasoIPC.h"

#include <array>
#include <chrono>
#include <memory>
#include <optional>

// Channel modes of the plug-in's endpoint.
enum eChannelMode {
    KasoChannelClosed = 0, // no connection, sends fail
    KasoChannelClient = 3, // connected to the main program, and connected again before a send when the connection is gone
};

// The Links of the endpoint, in the order of the receive operations 2 to 11.
enum KasoIpcLink {
    KasoLinkString,
    KasoLinkCoord,
    KasoLinkCoordList,
    KasoLinkPlane,
    KasoLinkStationPoint,
    KasoLinkRequestCoordList,
    KasoLinkRequestCurrentPlane,
    KasoLinkRequestStationPoint,
    KasoLinkRequestMeasureAll,
    KasoLinkReflHeight,
    KasoLinkCount
};

class VEMOTOOLS_API KasoIpcComm : public KasoIPC {
public:
    // The main program is started at most once in this interval.
    static constexpr std::chrono::seconds kStartInterval{10};
    // Registry key and value of the main program's folder, and the program's file name in it.
    static constexpr const char* kProgramPathKey = "Software\\Dravenko\\KASOPLANUM 10 V9";
    static constexpr const char* kProgramPathValue = "KaVemoPath";
    static constexpr const char* kProgramName = "KaVemo";

    // Mode KasoChannelClient opens the endpoint at once.
    explicit KasoIpcComm(eChannelMode mode = KasoChannelClosed, const wchar_t* socketPath = nullptr);
    ~KasoIpcComm() override;

    // KasoChannelClient: connects to the main program; true when connected now (when not, each send tries
    // again). Any other mode closes the endpoint and gives false.
    bool Open(eChannelMode mode);

    // Binds the Link of a receive operation and returns the one it replaces.
    Link SetLink(KasoIpcLink which, const Link& link);

    // Senders: true when the main program handled the message.
    bool SendMessageW(unsigned int id, const void* data, std::size_t size);
    bool SendMessageW(const KaPoint& point);
    bool SendMessageW(const KaPointList& list);
    bool SendMessageRequestKaPointList();
    bool SendMessageRequestCurrentPlane();
    bool SendMessageRequestStationPoint();
    bool SendMessageMeasureALL();
    // Height in metres, sent as the 8 bytes of the double.
    bool SendMessageReflektorHeight(double height);

    // Copies of the payload of the message being received; false outside its delivery and for another message.
    bool GetRecKaPoint(KaPoint& point) const;
    // Replaces the points of list by copies of the received ones.
    bool GetRecKaCoordList(KaPointList& list) const;
    bool GetRecPlane(KaPlane& plane) const;
    bool GetRecStationPoint(KaVemoIpcStationPoint& station) const;
    // The last reflector height received, metres; 0 before any.
    double GetRecReflHeight() const { return m_reflHeight; }
    // The message being received: the main program's process id (0 when none), payload (null when none), id.
    pid_t GetSender() const { return m_delivery ? m_delivery->sender : 0; }
    const void* GetRecMessageData() const { return m_delivery ? m_delivery->payload.data() : nullptr; }
    unsigned int GetMessageId() const { return m_delivery ? m_delivery->id : 0; }

    // Starts the main program (folder from the registry, see kProgramPathKey) when no main program listens,
    // not again within kStartInterval of the last start; true when it was started. A main program that
    // listens but did not answer in time is left alone.
    bool StartKasoServerApplication();
    // Replaces the spawner that starts the main program; returns the one before.
    std::unique_ptr<KaProgramSpawner> SetSpawner(std::unique_ptr<KaProgramSpawner> spawner);

    // Decodes the message and calls its receive operation; false, calling nothing, for an unknown message or a
    // payload that is not exactly its record.
    bool ReceiveData(pid_t sender, const void* data, std::size_t size, std::uint32_t id) override;

    // Receive operations: each calls its Link with the endpoint and returns the result, 0 when unbound.
    virtual int ReceivedString();
    virtual int ReceivedKaCoord();
    virtual int ReceivedKaCoordList();
    virtual int ReceivedPlane();
    virtual int ReceivedStationPoint();
    virtual int ReceivedRequestKaCoordList();
    virtual int ReceivedRequestCurrentPlane();
    virtual int ReceivedRequestStationPoint();
    virtual int ReceivedRequestMeasureALL();
    virtual int ReceivedReflHeight();

private:
    int CallLink(KasoIpcLink which);
    // The delivery when it is one of message id.
    const KaIpcDelivery* Delivering(std::uint32_t id) const;

    std::array<Link, KasoLinkCount> m_links;
    const KaIpcDelivery* m_delivery = nullptr;
    double m_reflHeight = 0;
    std::unique_ptr<KaProgramSpawner> m_spawner;
    std::optional<KaClock::TimePoint> m_lastStart;
};
